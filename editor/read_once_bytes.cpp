#include "editor/read_once_bytes.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Memory is handed back in runs of whole pages at least this long, so that
// the system is not called for every part.
constexpr std::size_t kReleaseRun = 1 << 20;

} // namespace

std::string_view ReadOnceBytes::take(std::size_t count)
{
    // The bytes taken before this call go back.
    giveBack(next_);
    const std::string_view part = std::string_view(bytes_).substr(next_, count);
    next_ += part.size();
    return part;
}

void ReadOnceBytes::giveBack(std::size_t end)
{
    // Only the string's own buffer is touched, and only pages it alone
    // occupies, so the allocator's records around it stay as they were; the
    // pages read as zero afterwards, and nothing reads them again.
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
    const std::uintptr_t from = (base + released_ + page - 1) & ~(page - 1);
    const std::uintptr_t to = (base + std::min(end, bytes_.size())) & ~(page - 1);
    if (to > from && to - from >= kReleaseRun) {
        // Should the system refuse, the memory merely stays in use.
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
        released_ = to - base;
    }
}
