#include "system/MemoryPages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

// A sanitizer brings a heap of its own, which the C library's settings do not reach.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SANITIZER_HEAP 1
#endif
#endif
#if defined(__GLIBC__) && !defined(SANITIZER_HEAP)
#define GLIBC_HEAP 1
#include <malloc.h>
#endif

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

#if defined(GLIBC_HEAP)

namespace {
constexpr int kUsualBlockLimit = 128 << 10;
// Within a reserve, blocks this big still come from the heap, and twice that stays kept.
constexpr std::size_t kReserveBlockLimit = std::size_t(4) << 20;
// Below the block limit by the heap's top pad, so that the block taken to map the pages in
// comes from the heap too.
constexpr std::size_t kReserveLimit = kReserveBlockLimit - (std::size_t(128) << 10);
std::atomic<bool> policyFixed{false};

bool setHeapBounds(int blockLimit, int keptLimit)
{
    return ::mallopt(M_MMAP_THRESHOLD, blockLimit) == 1 && ::mallopt(M_TRIM_THRESHOLD, keptLimit) == 1;
}
} // namespace

bool fixHeapPolicy() noexcept
{
    const bool fixed = setHeapBounds(kUsualBlockLimit, kUsualBlockLimit);
    policyFixed.store(fixed, std::memory_order_relaxed);
    return fixed;
}

HeapReserve::HeapReserve(std::size_t bytes) noexcept
{
    if (!policyFixed.load(std::memory_order_relaxed) || bytes == 0)
        return;
    raised_ = setHeapBounds(static_cast<int>(kReserveBlockLimit), static_cast<int>(2 * kReserveBlockLimit));
    if (!raised_)
        return;
    if (bytes > kReserveLimit)
        bytes = kReserveLimit;
    // Taken and given back at once: the freed block joins the free top of the heap, which is
    // now kept, and the next allocations are carved from its mapped pages.
    void *block = std::malloc(bytes);
    if (!block)
        return;
    populatePages(block, bytes);
    std::free(block);
}

HeapReserve::~HeapReserve()
{
    if (raised_)
        setHeapBounds(kUsualBlockLimit, kUsualBlockLimit);
}

#else

bool fixHeapPolicy() noexcept
{
    return false;
}
HeapReserve::HeapReserve(std::size_t) noexcept {}
HeapReserve::~HeapReserve() = default;

#endif

} // namespace sys
