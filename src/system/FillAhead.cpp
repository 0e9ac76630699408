#include "system/FillAhead.h"

#include "system/MemoryPages.h"

#include <algorithm>

namespace sys {

void FillAhead::mapNextStretch(std::uintptr_t begin, std::size_t filled, std::size_t capacity) noexcept
{
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t at = begin + filled;
    const std::uintptr_t end = begin + capacity;
    if (begin != begin_) {
        begin_ = begin;
        // What the buffer holds was written, so it is mapped. A small buffer is taken from the
        // heap's free memory, which is mostly mapped in already: mapping ahead there would find
        // its pages in and cost more than the few traps it could save, so it is left alone.
        mappedTo_ = capacity < kWorthIt ? end : at;
    }
    if (at + kMargin <= mappedTo_ || mappedTo_ >= end)
        return;
    const std::uintptr_t from = std::max(mappedTo_, at);
    // Ends on a whole page, so that the next stretch starts on one.
    const std::uintptr_t to = std::min(end, (from + kStretch) & ~(kPage - 1));
    if (to <= from)
        return;
    populatePages(reinterpret_cast<void *>(from), to - from);
    mappedTo_ = to;
}

} // namespace sys
