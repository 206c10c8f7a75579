#include "editor/safe_file_writer.h"

#include "editor/file_descriptor.h"
#include "editor/file_error.h"
#include "editor/file_metadata.h"
#include "editor/in_place_writer.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

// A short hidden name in `folder` that nothing holds yet, for the moment
// between naming the new file and renaming it over the old one; short, so
// that it fits wherever the file's own name does.
std::string freshNameIn(const std::string &folder, int attempt)
{
    static std::uint64_t seed =
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ std::uint64_t(::getpid());
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL + std::uint64_t(attempt);
    char name[32];
    std::snprintf(name, sizeof name, "/.wertyk-%012llx", static_cast<unsigned long long>(seed >> 16));
    return folder + name;
}

// Gives the nameless file `fd` the name `path`, which must be free; false
// with errno set. Through /proc any process may do it; the empty-path form
// needs a privilege, and serves where /proc is not mounted.
bool linkNameless(int fd, const std::string &path)
{
    const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// Flushes the folder's entries, so that a rename or a new name lasts
// through a power cut. A file system that cannot flush a folder says EINVAL.
bool flushFolder(const std::string &folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && (::fsync(fd.get()) == 0 || errno == EINVAL) && fd.close();
}

// How the new file came to be: nameless (it vanishes with the process), or
// under a hidden name where the file system has no nameless files.
struct NewFile {
    FileDescriptor fd;
    std::string named; // the hidden name, empty for a nameless file
};

// Creates the new file in `folder`, readable and writable as a new file
// would be (the umask and the folder's default access list apply). False
// with errno set.
bool createNewFile(const std::string &folder, NewFile &file)
{
    file.fd = FileDescriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return file.fd.valid();
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.named = freshNameIn(folder, attempt);
        file.fd = FileDescriptor(::open(file.named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.fd.valid() || errno != EEXIST)
            break;
    }
    if (!file.fd.valid())
        file.named.clear();
    return file.fd.valid();
}

// Removes the hidden name of a new file that will not replace the old one.
void discard(NewFile &file)
{
    file.fd.close();
    if (!file.named.empty())
        ::unlink(file.named.c_str());
    file.named.clear();
}

// Puts the complete, flushed new file in place of `path` (which `exists`
// or not). Returns 0, or the errno of the failure; EPERM or EACCES from the
// rename (a sticky folder, a file that may not be unlinked) come back as
// such, so that the caller can write in place instead.
int replaceWith(NewFile &file, const std::string &path, bool exists)
{
    const std::string folder = folderOf(path);
    if (file.named.empty()) {
        // A file that did not exist gets its name at once; one that exists
        // cannot be replaced by a link, so the new file takes a hidden name
        // for the moment of the rename.
        if (!exists && linkNameless(file.fd.get(), path))
            return 0;
        if (!exists && errno != EEXIST)
            return errno;
        for (int attempt = 0; attempt < 100 && file.named.empty(); ++attempt) {
            std::string name = freshNameIn(folder, attempt);
            if (linkNameless(file.fd.get(), name))
                file.named = std::move(name);
            else if (errno != EEXIST)
                return errno;
        }
    }
    if (::rename(file.named.c_str(), path.c_str()) != 0)
        return errno;
    file.named.clear();
    return 0;
}

// Whether a new file could not stand for the old one whatever we do: it
// would split the old file from its other names.
bool mustWriteInPlace(const struct stat &old) { return old.st_nlink > 1; }

} // namespace

void writeFileSafely(const QString &file_name, std::string_view data)
{
    const FileSizeSignalBlock keep_running;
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
        // A pipe or a device is not a document, and writing to one may wait
        // for ever.
        if (!S_ISREG(old.st_mode))
            throw FileError(FileError::Operation::Create, file_name, EOPNOTSUPP);
        // A file without any write bit is read-only, also for the superuser,
        // whom access() would let through.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw FileError(FileError::Operation::Create, file_name, EACCES);
        if (::access(path.c_str(), W_OK) != 0)
            throw FileError(FileError::Operation::Create, file_name, errno);
        if (mustWriteInPlace(old))
            return writeInPlace(file_name, path, data);
    }

    NewFile file;
    if (!createNewFile(folderOf(path), file)) {
        if (exists && (errno == EACCES || errno == EPERM))
            return writeInPlace(file_name, path, data);
        throw FileError(FileError::Operation::Create, file_name, errno);
    }
    if (exists && !copyMetadata(path, old, file.fd.get())) {
        discard(file);
        return writeInPlace(file_name, path, data);
    }
    if (!writeAllAt(file.fd.get(), data, 0) || ::fsync(file.fd.get()) != 0) {
        const int error = errno;
        discard(file);
        throw FileError(FileError::Operation::Save, file_name, error);
    }
    const int error = replaceWith(file, path, exists);
    if (error == 0) {
        // The new content is in place; a folder that cannot be flushed means
        // it may not last, which the user must hear of.
        if (!flushFolder(folderOf(path)))
            throw FileError(FileError::Operation::Save, file_name, errno);
        return;
    }
    discard(file);
    if (exists && (error == EPERM || error == EACCES))
        return writeInPlace(file_name, path, data);
    throw FileError(FileError::Operation::Save, file_name, error);
}
