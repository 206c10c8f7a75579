#include "editor/in_place_writer.h"

#include "editor/file_descriptor.h"
#include "editor/file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

namespace {

// Keeps the old content and puts it back when the rewrite fails.
class Rewrite {
public:
    Rewrite(const QString &file_name, int fd, std::string old)
        : file_name_(file_name), fd_(fd), old_(std::move(old)) { }

    // Throws FileError Save with `error` after putting the old content
    // back. If even that fails, nothing more can be done than to report the
    // first error.
    [[noreturn]] void fail(int error)
    {
        if (writeAllAt(fd_, old_, 0) && ::ftruncate(fd_, off_t(old_.size())) == 0)
            ::fsync(fd_);
        throw FileError(FileError::Operation::Save, file_name_, error);
    }

    void write(std::string_view data)
    {
        // Blocks for the new bytes beyond the old end are taken before any
        // old byte is touched, so that a full disk shows here.
        if (data.size() > old_.size()
            && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, off_t(old_.size()), off_t(data.size() - old_.size())) != 0
            && errno != EOPNOTSUPP && errno != ENOSYS) {
            const int error = errno;
            // Blocks taken beyond the end before the failure go back.
            ::ftruncate(fd_, off_t(old_.size()));
            throw FileError(FileError::Operation::Save, file_name_, error);
        }
        if (!writeAllAt(fd_, data, 0))
            fail(errno);
        if (data.size() < old_.size() && ::ftruncate(fd_, off_t(data.size())) != 0)
            fail(errno);
        if (::fsync(fd_) != 0)
            fail(errno);
    }

private:
    const QString &file_name_;
    int fd_;
    std::string old_;
};

} // namespace

void writeInPlace(const QString &file_name, const std::string &path, std::string_view data)
{
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        throw FileError(FileError::Operation::Create, file_name, errno);
    struct stat status;
    if (::fstat(fd.get(), &status) != 0)
        throw FileError(FileError::Operation::Create, file_name, errno);
    if (!S_ISREG(status.st_mode))
        throw FileError(FileError::Operation::Create, file_name, EOPNOTSUPP);
    std::string old;
    try {
        old.reserve(std::size_t(status.st_size) + (1 << 20));
        if (!readAllFrom(fd.get(), 0, old))
            throw FileError(FileError::Operation::Save, file_name, errno);
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Save, file_name, ENOMEM);
    }
    Rewrite(file_name, fd.get(), std::move(old)).write(data);
    if (!fd.close())
        throw FileError(FileError::Operation::Save, file_name, errno);
}
