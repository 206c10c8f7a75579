// A growable array of bytes or UTF-16 units that is filled through a pointer.
// Unlike std::basic_string it leaves the room it makes uninitialised, so the
// reader's and writer's inner loops can reserve the most they may write, write
// it in one pass and give back what they did not use. It grows by realloc,
// which moves a large array by remapping its pages rather than copying them,
// so that growing never holds the old and the new array at once, and room
// never written takes no memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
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
    T *data() { return data_.get(); }
    const T *data() const { return data_.get(); }
    std::basic_string_view<T> view() const { return {data_.get(), size_}; }

private:
    // At least doubles the capacity, so that appending stays linear.
    void grow(std::size_t count)
    {
        std::size_t capacity = std::max({2 * capacity_, size_ + count, std::size_t(256)});
        void *data = std::realloc(data_.get(), capacity * sizeof(T));
        if (!data)
            throw std::bad_alloc();
        data_.release();
        data_.reset(static_cast<T *>(data));
        capacity_ = capacity;
    }

    struct Free {
        void operator()(T *data) const { std::free(data); }
    };
    std::unique_ptr<T, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace rtf
