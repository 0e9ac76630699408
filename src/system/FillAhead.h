// Fresh memory that fills from its start, mapped in a stretch ahead of the writes.
//
// A buffer whose final size is known only roughly (a folder's listing, whose room comes from the
// size the folder reports) is best not mapped in whole: what the fill never reaches would count
// as the program's memory for as long as the buffer lives. Mapped a stretch at a time, the fill
// traps about once per stretch instead of once per page (see MemoryPages.h for why that
// matters), and at most one stretch is mapped that the fill does not reach.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

class FillAhead
{
public:
    // Call before writing at data + filled, in a buffer of capacity bytes. A buffer that moved
    // (it grew into a new block, which the copy has filled up to filled) starts over at its new
    // place. Costs two comparisons while the writes are well inside the mapped stretch; does
    // nothing for buffers under kWorthIt, or where pages cannot be mapped ahead.
    void beforeWriting(const void *data, std::size_t filled, std::size_t capacity) noexcept
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(data);
        if (begin == begin_ && begin + filled + kMargin <= mappedTo_)
            return;
        mapNextStretch(begin, filled, capacity);
    }

    static constexpr std::size_t kStretch = 64 * 1024;
    static constexpr std::size_t kWorthIt = 2 * kStretch;

private:
    // How close the writes may come to the end of the mapped stretch before the next is mapped:
    // the next stretch then starts on a whole page, and no write traps.
    static constexpr std::size_t kMargin = 4096;

    void mapNextStretch(std::uintptr_t begin, std::size_t filled, std::size_t capacity) noexcept;

    std::uintptr_t begin_ = 0;
    std::uintptr_t mappedTo_ = 0;
};

} // namespace sys
