#include "editor/available_memory.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

constexpr std::uint64_t kUnknown = UINT64_MAX;

// The number after `key` in a "key value kB" file such as /proc/meminfo, in
// bytes; kUnknown when missing.
std::uint64_t fieldInKib(const char *file, const std::string &key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(key))
            return std::stoull(line.substr(key.size())) * 1024;
    }
    return kUnknown;
}

// One number in a file such as a control group's memory.max; kUnknown for
// "max" or a missing file.
std::uint64_t numberIn(const std::string &file)
{
    std::ifstream in(file);
    std::uint64_t value = 0;
    return in >> value ? value : kUnknown;
}

// What the process's control group (version 2) lets it take still.
std::uint64_t controlGroupRoom()
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("0::"))
            continue;
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        const std::uint64_t limit = numberIn(folder + "/memory.max");
        const std::uint64_t used = numberIn(folder + "/memory.current");
        if (limit == kUnknown || used == kUnknown)
            return kUnknown;
        return limit > used ? limit - used : 0;
    }
    return kUnknown;
}

// What the address-space limit leaves beside what the process maps now.
std::uint64_t addressSpaceRoom()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnknown;
    const std::uint64_t mapped = fieldInKib("/proc/self/status", "VmSize:");
    if (mapped == kUnknown)
        return kUnknown;
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

} // namespace

std::uint64_t availableMemory()
{
    return std::min({fieldInKib("/proc/meminfo", "MemAvailable:"), controlGroupRoom(), addressSpaceRoom()});
}
