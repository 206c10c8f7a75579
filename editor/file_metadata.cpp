#include "editor/file_metadata.h"

#include <cerrno>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Calls `get(buffer, size)` (a listxattr or getxattr) until the buffer is
// large enough for its answer, since another process may change it between
// asking for the size and reading. False with errno set on failure; a file
// system without extended attributes gives an empty answer.
template <typename Get>
bool readAttributeBytes(Get get, std::string &out)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENODATA)) {
            out.clear();
            return true;
        }
        if (size < 0)
            return false;
        out.resize(std::size_t(size));
        const ssize_t got = get(out.data(), out.size());
        if (got >= 0) {
            out.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The names of a list as listxattr gives it: each ends with a zero byte.
std::vector<std::string> namesIn(const std::string &list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return names;
}

bool copyAttributes(const std::string &from_path, int to)
{
    std::string old_list;
    std::string new_list;
    if (!readAttributeBytes([&](char *b, std::size_t n) { return ::listxattr(from_path.c_str(), b, n); }, old_list)
        || !readAttributeBytes([&](char *b, std::size_t n) { return ::flistxattr(to, b, n); }, new_list))
        return false;
    const std::vector<std::string> old_names = namesIn(old_list);
    for (const std::string &name : namesIn(new_list)) {
        bool kept = false;
        for (const std::string &old_name : old_names)
            kept = kept || old_name == name;
        if (!kept && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    std::string value;
    for (const std::string &name : old_names) {
        const char *n = name.c_str();
        if (!readAttributeBytes([&](char *b, std::size_t size) { return ::getxattr(from_path.c_str(), n, b, size); },
                                value)
            || ::fsetxattr(to, n, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

bool copyMetadata(const std::string &from_path, const struct stat &from, int to)
{
    struct stat now;
    if (::fstat(to, &now) != 0)
        return false;
    // The owner first: changing it clears the set-user and set-group bits.
    if ((now.st_uid != from.st_uid || now.st_gid != from.st_gid) && ::fchown(to, from.st_uid, from.st_gid) != 0)
        return false;
    // The permission bits last: with an access list they set its mask, which
    // then matches the old file's.
    return copyAttributes(from_path, to) && ::fchmod(to, from.st_mode & 07777) == 0;
}
