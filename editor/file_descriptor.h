// A file descriptor that closes itself, and the loops that write and read
// whole byte ranges through one, as the editor's file code needs them.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now, so that a failure of close() (which can report a failed
    // write on some file systems) is seen; false with errno set.
    bool close();

private:
    int fd_ = -1;
};

// Keeps the signal that a write past the process's file-size limit raises
// (SIGXFSZ, which by default ends the process, in the middle of a rewrite)
// from the calling thread while it lives, so that the write fails with
// EFBIG instead; such a signal raised meanwhile is taken away unseen.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock();
    ~FileSizeSignalBlock();
    FileSizeSignalBlock(const FileSizeSignalBlock &) = delete;
    FileSizeSignalBlock &operator=(const FileSizeSignalBlock &) = delete;

private:
    sigset_t old_mask_;
};

// Writes all of `data` at `offset`; false with errno set on failure (a
// write that makes no progress counts as a full disk).
bool writeAllAt(int fd, std::string_view data, off_t offset);

// Reads the file from `offset` to its end into `out`, replacing what it
// held; false with errno set on failure. May throw std::bad_alloc.
bool readAllFrom(int fd, off_t offset, std::string &out);
