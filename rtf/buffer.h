// A growable array of bytes or UTF-16 units that is filled through a pointer.
// Unlike std::basic_string it leaves the room it makes uninitialised, so the
// reader's and writer's inner loops can reserve the most they may write, write
// it in one pass and give back what they did not use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

namespace rtf {

template <typename T>
class Buffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Room for `count` more elements at the end, counted in size() at once and
    // to be filled by the caller. The pointer is valid until the buffer grows.
    T *extend(std::size_t count)
    {
        if (count > capacity_ - size_)
            grow(count);
        T *at = data_.get() + size_;
        size_ += count;
        return at;
    }

    // Gives back the last `count` elements (at most size()).
    void shrink(std::size_t count) { size_ -= count; }

    void push_back(T value) { *extend(1) = value; }
    void append(std::basic_string_view<T> values) { std::copy(values.begin(), values.end(), extend(values.size())); }

    void reserve(std::size_t count)
    {
        if (count > capacity_)
            grow(count - size_);
    }

    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T *data() const { return data_.get(); }
    std::basic_string_view<T> view() const { return {data_.get(), size_}; }

private:
    // At least doubles the capacity, so that appending stays linear.
    void grow(std::size_t count)
    {
        std::size_t capacity = std::max({2 * capacity_, size_ + count, std::size_t(256)});
        auto data = std::make_unique_for_overwrite<T[]>(capacity);
        std::copy(data_.get(), data_.get() + size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace rtf
