// A file's bytes read once, from the first to the last, whose memory goes
// back to the system as they are read: while a large file's text goes into
// its document, the bytes already in it no longer take room beside it.
#pragma once

#include <string>
#include <string_view>

class ReadOnceBytes {
public:
    explicit ReadOnceBytes(std::string bytes) : bytes_(std::move(bytes)) { }

    // The next `count` bytes at most; empty at the end. The bytes taken
    // before the last call are gone: a view of them must not be read.
    std::string_view take(std::size_t count);
    bool atEnd() const { return next_ == bytes_.size(); }

    // All the bytes, for a reader that goes through them by itself and
    // says with giveBack() how far it has gone, in place of take().
    std::string_view all() const { return bytes_; }
    // Gives back the memory of the bytes before `end` (in whole pages): they
    // must not be read again.
    void giveBack(std::size_t end);

private:
    std::string bytes_;
    std::size_t next_ = 0;     // the first byte not yet taken
    std::size_t released_ = 0; // bytes before this have gone back to the system
};
