#include "system/MemoryPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; an older kernel refuses it, which costs nothing
#endif

namespace sys {

void populatePages(void *data, std::size_t bytes) noexcept
{
    static const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Below this many pages the traps cost less than the call.
    constexpr std::uintptr_t kWorthIt = 4;
    if (!data || pageSize == 0)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (begin + bytes) & ~(pageSize - 1);
    if (bytes < pageSize * kWorthIt || end <= first || end - first < pageSize * kWorthIt)
        return;
    ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
}

} // namespace sys
