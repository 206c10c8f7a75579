// An immutable value that copies share, for a part of a format that few runs
// or paragraphs have and many may copy: the holder is one pointer, a copy
// costs a count's increment, and two are equal where the values they hold
// are (or neither holds one).
//
// T may be incomplete wherever a holder is copied, compared or destroyed:
// only making one needs it whole. Comparing calls sameValue(a, b), found by
// argument-dependent lookup, so that a type declared without its definition
// can have its comparison defined where it is complete; any other type is
// compared with ==.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace rtf {

template <typename T>
bool sameValue(const T &a, const T &b)
{
    return a == b;
}

template <typename T>
class SharedValue {
public:
    SharedValue() = default;
    explicit SharedValue(T value) : block_(new Holder(std::move(value))) { }
    SharedValue(const SharedValue &other) noexcept : block_(other.block_) { retain(); }
    SharedValue(SharedValue &&other) noexcept : block_(std::exchange(other.block_, nullptr)) { }
    SharedValue &operator=(const SharedValue &other) noexcept
    {
        SharedValue(other).swap(*this);
        return *this;
    }
    SharedValue &operator=(SharedValue &&other) noexcept
    {
        SharedValue(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedValue() { release(); }

    explicit operator bool() const { return block_ != nullptr; }
    const T &operator*() const { return *get(); }
    const T *operator->() const { return get(); }
    // The value's address: the same for every copy, a list's identity.
    const T *get() const { return block_ ? static_cast<const T *>(block_->value) : nullptr; }
    void reset() noexcept { SharedValue().swap(*this); }
    void swap(SharedValue &other) noexcept { std::swap(block_, other.block_); }

    friend bool operator==(const SharedValue &a, const SharedValue &b)
    {
        return a.block_ == b.block_ || (a.block_ && b.block_ && sameValue(*a, *b));
    }

private:
    // The count and how to destroy the value, apart from the value, which
    // only the constructor sees whole.
    struct Block {
        std::atomic<std::size_t> count{1};
        const void *value;
        void (*destroy)(Block *);
    };
    struct Holder : Block {
        explicit Holder(T &&taken) : Block{1, &held, &destroyHolder}, held(std::move(taken)) { }
        static void destroyHolder(Block *block) { delete static_cast<Holder *>(block); }
        const T held;
    };

    void retain() const noexcept
    {
        if (block_)
            block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept
    {
        if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            block_->destroy(block_);
    }

    Block *block_ = nullptr;
};

} // namespace rtf
