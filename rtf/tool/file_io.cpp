#include "file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every way out, keeping the errno of the failure
// that led there.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) { }
    ~Descriptor()
    {
        if (descriptor_ >= 0) {
            const int saved = errno;
            ::close(descriptor_);
            errno = saved;
        }
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

std::optional<std::string> readWholeFile(const char *path)
{
    Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        return std::nullopt;
    // The size is a first guess only: a pipe has none, and a file may grow
    // while it is read.
    std::string data(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 64 * 1024, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t got = ::read(file.get(), data.data() + used, data.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    data.resize(used);
    return data;
}

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
