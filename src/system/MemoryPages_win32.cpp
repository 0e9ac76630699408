#include "system/MemoryPages.h"

namespace sys {

// On Windows the pages are left to the first writes, and the heap to its own policy.
void populatePages(void *, std::size_t) noexcept {}
bool fixHeapPolicy() noexcept
{
    return false;
}
HeapReserve::HeapReserve(std::size_t) noexcept {}
HeapReserve::~HeapReserve() = default;

} // namespace sys
