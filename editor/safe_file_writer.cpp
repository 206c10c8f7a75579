#include "editor/safe_file_writer.h"

#include "editor/file_error.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Symbolic links followed at most, as the kernel does (past it: ELOOP).
constexpr int kMaxLinkDepth = 40;

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing to `path` would change: the final target of a chain
// of symbolic links (which need not exist yet), or `path` itself. Returns an
// empty string with errno set when the chain loops or cannot be read.
std::string followLinks(std::string path)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(std::size_t(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return {};
        target.resize(std::size_t(length));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

// Writes all of `data` to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(std::size_t(written));
    }
    return true;
}

// Writes, flushes to the disk (regular files only: devices may refuse) and
// closes; false with errno set on the first failure. `fd` is closed in any case.
bool writeAndClose(int fd, std::string_view data, bool flush)
{
    bool ok = writeAll(fd, data) && (!flush || ::fsync(fd) == 0);
    const int error = errno;
    if (::close(fd) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

void writeInPlace(const QString &file_name, const std::string &path, std::string_view data, bool regular)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw FileError(FileError::Operation::Create, file_name, errno);
    if (!writeAndClose(fd, data, regular))
        throw FileError(FileError::Operation::Save, file_name, errno);
}

// Creates a new, hidden file beside `path` for its next content, readable
// and writable as a new file would be (the umask applies); its name goes to
// `temp_path`. Returns the descriptor, or -1 with errno set.
int createTempBeside(const std::string &path, std::string &temp_path)
{
    const std::string folder = folderOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    auto seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ std::uint64_t(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        temp_path = folder + "/." + base + "." + std::to_string(seed >> 40) + ".saving";
        const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

void writeFileSafely(const QString &file_name, std::string_view data)
{
    const std::string path = followLinks(QFile::encodeName(file_name).toStdString());
    if (path.empty())
        throw FileError(FileError::Operation::Create, file_name, errno);

    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        throw FileError(FileError::Operation::Create, file_name, errno);
    if (exists) {
        if (S_ISDIR(old.st_mode))
            throw FileError(FileError::Operation::Create, file_name, EISDIR);
        if (!S_ISREG(old.st_mode))
            return writeInPlace(file_name, path, data, false);
        // A file without any write bit is read-only, also for the superuser,
        // whom access() would let through.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw FileError(FileError::Operation::Create, file_name, EACCES);
        if (::access(path.c_str(), W_OK) != 0)
            throw FileError(FileError::Operation::Create, file_name, errno);
    }

    std::string temp_path;
    const int fd = createTempBeside(path, temp_path);
    if (fd < 0) {
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return writeInPlace(file_name, path, data, true);
        throw FileError(FileError::Operation::Create, file_name, errno);
    }
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp_path.c_str());
        throw FileError(FileError::Operation::Create, file_name, error);
    }
    if (!writeAndClose(fd, data, true) || ::rename(temp_path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_path.c_str());
        throw FileError(FileError::Operation::Save, file_name, error);
    }
}
