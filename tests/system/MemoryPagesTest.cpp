#include "system/MemoryPages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Mapping pages in ahead must never change what they hold, whatever the range: data on the
// partial pages at its ends belongs to others.
TEST(MemoryPages, PopulatingKeepsEveryByteInAndAroundTheRange)
{
    constexpr std::size_t kPage = 4096;
    const struct {
        std::size_t offset;
        std::size_t bytes;
    } ranges[] = {
        {0, 0},
        {1, 3},                   // within one page
        {100, 3 * kPage},         // too short to be worth a call
        {kPage - 1, 16 * kPage},  // starts one byte short of a page
        {kPage + 7, 16 * kPage + 5},
        {0, 64 * kPage},          // the whole buffer
    };
    for (const auto &range : ranges) {
        std::vector<std::uint8_t> buffer(64 * kPage + 2 * kPage);
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 131 + 7);
        sys::populatePages(buffer.data() + range.offset, range.bytes);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i)
            changed += buffer[i] != static_cast<std::uint8_t>(i * 131 + 7);
        EXPECT_EQ(changed, 0u) << "offset " << range.offset << ", " << range.bytes << " bytes";
    }
    sys::populatePages(nullptr, 64 * kPage); // nothing to map: nothing happens
}

} // namespace
