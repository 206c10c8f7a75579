/*
 * Carries out the raw descriptor calls behind a save: a close with a checked result, reads and
 * writes repeated until the whole range is done, and a per-thread block of SIGXFSZ. The loops pass
 * their own offsets, so the descriptor's file position is neither used nor moved.
 */
#include "editor/file_descriptor.h"

#include <cerrno>
#include <pthread.h>

bool FileDescriptor::close()
{
    const int fd = fd_;
    // Given up before the close, so that the destructor does not close the same number again, even
    // after a failure. With nothing open the result is true.
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

FileSizeSignalBlock::FileSizeSignalBlock()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &mask, &old_mask_);
}

FileSizeSignalBlock::~FileSizeSignalBlock()
{
    // If the caller already had the signal blocked, a pending one may be its own and stays.
    // Otherwise it must be drained before the old mask returns, or it would be delivered at that
    // moment.
    if (!sigismember(&old_mask_, SIGXFSZ)) {
        sigset_t mask;
        sigemptyset(&mask);
        sigaddset(&mask, SIGXFSZ);
        // A zero timeout polls for a pending signal instead of waiting for one.
        const timespec now{0, 0};
        while (sigtimedwait(&mask, nullptr, &now) == SIGXFSZ)
            ;
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

bool writeAllAt(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            // A write of 0 bytes sets no errno, yet callers report it.
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(std::size_t(written));
        offset += written;
    }
    return true;
}

bool readAllFrom(int fd, off_t offset, std::string &out)
{
    constexpr std::size_t kBlock = 1 << 20;
    out.clear();
    for (;;) {
        const std::size_t start = out.size();
        out.resize(start + kBlock);
        const ssize_t got = ::pread(fd, out.data() + start, kBlock, offset);
        if (got < 0 && errno == EINTR) {
            out.resize(start);
            continue;
        }
        if (got < 0)
            return false;
        // A short read is not the end of the file; only a read of 0 bytes is.
        out.resize(start + std::size_t(got));
        if (got == 0)
            return true;
        offset += got;
    }
}
