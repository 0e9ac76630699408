#include "system/FillAhead.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Fresh pages of their own, none of them in memory yet.
class FreshPages
{
public:
    explicit FreshPages(std::size_t pages)
        : bytes_(pages * pageSize())
    {
        void *mapped = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        data_ = mapped == MAP_FAILED ? nullptr : static_cast<unsigned char *>(mapped);
    }
    ~FreshPages()
    {
        if (data_)
            ::munmap(data_, bytes_);
    }
    FreshPages(const FreshPages &) = delete;
    FreshPages &operator=(const FreshPages &) = delete;

    static std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
    unsigned char *data() const { return data_; }
    std::size_t bytes() const { return bytes_; }
    bool isIn(std::size_t offset) const
    {
        unsigned char in = 0;
        return ::mincore(data_ + offset / pageSize() * pageSize(), pageSize(), &in) == 0 && (in & 1);
    }
    std::size_t pagesIn() const
    {
        std::size_t in = 0;
        for (std::size_t offset = 0; offset < bytes_; offset += pageSize())
            in += isIn(offset);
        return in;
    }

private:
    std::size_t bytes_;
    unsigned char *data_ = nullptr;
};

bool canMapAhead()
{
    FreshPages probe(8);
    return probe.data() && ::madvise(probe.data(), probe.bytes(), MADV_POPULATE_WRITE) == 0;
}

// Filled in small writes, a buffer is mapped ahead of every write that leaves the first page,
// and never more than one stretch past the fill.
TEST(FillAhead, MapsEachPageBeforeItsFirstWriteAndNoMoreThanAStretchAhead)
{
    if (!canMapAhead())
        GTEST_SKIP() << "this kernel cannot map pages ahead";
    const std::size_t page = FreshPages::pageSize();
    FreshPages buffer(4 * sys::FillAhead::kStretch / page);
    ASSERT_NE(buffer.data(), nullptr);
    const std::size_t fillTo = buffer.bytes() / 2 + 3 * page + 100;
    constexpr std::size_t kWrite = 100; // about the size of a listing's entry and name
    sys::FillAhead ahead;
    std::size_t trapped = 0;
    for (std::size_t filled = 0; filled < fillTo; filled += kWrite) {
        ahead.beforeWriting(buffer.data(), filled, buffer.bytes());
        if (filled >= page && !buffer.isIn(filled + kWrite - 1))
            ++trapped;
        std::memset(buffer.data() + filled, 0x5a, kWrite);
    }
    EXPECT_EQ(trapped, 0u);
    const std::size_t pagesFilled = (fillTo + page - 1) / page;
    EXPECT_GE(buffer.pagesIn(), pagesFilled);
    // One stretch, and the page before it that is mapped when the writes come near.
    EXPECT_LE(buffer.pagesIn(), pagesFilled + sys::FillAhead::kStretch / page + 1);
    EXPECT_FALSE(buffer.isIn(buffer.bytes() - 1)); // the far end was never reached
}

// A buffer that grew into a new block (its filled part copied there) is mapped ahead from
// where the copy ended, not from where the old block's mapping stood.
TEST(FillAhead, StartsOverWhereAGrownBufferMoved)
{
    if (!canMapAhead())
        GTEST_SKIP() << "this kernel cannot map pages ahead";
    const std::size_t page = FreshPages::pageSize();
    const std::size_t pages = 2 * sys::FillAhead::kStretch / page;
    FreshPages first(pages);
    FreshPages second(2 * pages);
    ASSERT_NE(first.data(), nullptr);
    ASSERT_NE(second.data(), nullptr);
    sys::FillAhead ahead;
    ahead.beforeWriting(first.data(), 0, first.bytes());
    std::memset(first.data(), 0x5a, first.bytes() - page);
    const std::size_t copied = first.bytes() - page;
    std::memcpy(second.data(), first.data(), copied);
    ahead.beforeWriting(second.data(), copied, second.bytes());
    EXPECT_TRUE(second.isIn(copied + page));
    EXPECT_TRUE(second.isIn(copied + sys::FillAhead::kStretch / 2));
    EXPECT_FALSE(second.isIn(second.bytes() - 1));
    // Mapping ahead never changes what the buffer holds.
    for (std::size_t i = 0; i < copied; i += 997)
        ASSERT_EQ(second.data()[i], 0x5a) << "at " << i;
}

// A buffer too small to be worth it is left to the first writes.
TEST(FillAhead, LeavesSmallBuffersAlone)
{
    if (!canMapAhead())
        GTEST_SKIP() << "this kernel cannot map pages ahead";
    const std::size_t page = FreshPages::pageSize();
    FreshPages buffer(sys::FillAhead::kWorthIt / page);
    ASSERT_NE(buffer.data(), nullptr);
    sys::FillAhead ahead;
    ahead.beforeWriting(buffer.data(), 0, buffer.bytes() - page);
    buffer.data()[0] = 1;
    EXPECT_EQ(buffer.pagesIn(), 1u);
}

} // namespace
