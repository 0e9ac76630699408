#include "system/MemoryPages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <sys/resource.h>
#endif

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

#if defined(__GLIBC__)
long thisThreadsPageTraps()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

long fillingTraps(std::size_t bytes)
{
    const long before = thisThreadsPageTraps();
    auto *block = static_cast<std::uint8_t *>(std::malloc(bytes));
    if (!block)
        return -1;
    for (std::size_t i = 0; i < bytes; i += 1024)
        block[i] = 1;
    const long traps = thisThreadsPageTraps() - before;
    std::free(block);
    return traps;
}

// Within a reserve, a big block comes from the pages mapped in ahead: filling it traps on
// hardly any page (a megabyte is 256 pages). Past the reserve, the first block freed hands the
// kept pages back, and the next big block is mapped fresh again.
TEST(MemoryPages, BigBlocksComeFromTheReservesPagesOnlyWhileItLasts)
{
    if (!sys::fixHeapPolicy())
        GTEST_SKIP() << "the heap keeps to a policy of its own here";
    constexpr std::size_t kBytes = std::size_t(1) << 20;
    {
        const sys::HeapReserve reserve(kBytes);
        EXPECT_LT(fillingTraps(kBytes), 16);
    }
    fillingTraps(kBytes);
    EXPECT_GT(fillingTraps(kBytes), 128);
    {
        const sys::HeapReserve none(0);
        const sys::HeapReserve capped(std::size_t(1) << 40); // more than the heap keeps
    }
}
#endif

} // namespace
