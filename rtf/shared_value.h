// An immutable value that copies share, for a part of a format that few runs
// have and many may copy: a copy costs a pointer's, and two are equal where
// the values they hold are (or neither holds one).
#pragma once

#include <memory>
#include <utility>

namespace rtf {

template <typename T>
class SharedValue {
public:
    SharedValue() = default;
    explicit SharedValue(T value) : value_(std::make_shared<const T>(std::move(value))) { }

    explicit operator bool() const { return bool(value_); }
    const T &operator*() const { return *value_; }
    const T *operator->() const { return value_.get(); }
    const T *get() const { return value_.get(); }
    void reset() { value_.reset(); }

    friend bool operator==(const SharedValue &a, const SharedValue &b)
    {
        return a.value_ == b.value_ || (a.value_ && b.value_ && *a.value_ == *b.value_);
    }

private:
    std::shared_ptr<const T> value_;
};

} // namespace rtf
