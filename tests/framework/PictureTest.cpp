// The layout's 1-bit pictures: reading them from bitmap files, including files that lie about
// their size, and drawing them scaled into an image box.
#include "framework/PictureScaling.h"
#include "framework/TPicture.h"

#include "MonoBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using framework::TPicture;
using framework::TSize;

namespace {

void put32(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put16(std::vector<std::uint8_t> &out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 1-bit bitmap file; rows are given top-down as strings of '#' (palette 0, black) and '.'
// (palette 1, white), stored bottom-up unless topDown.
std::vector<std::uint8_t> bmp(const std::vector<const char *> &rows, bool topDown = false)
{
    const int width = static_cast<int>(std::string(rows.front()).size());
    const int height = static_cast<int>(rows.size());
    const std::size_t stride = ((width + 31) / 32) * 4;
    const std::size_t pixels = 14 + 40 + 8;
    std::vector<std::uint8_t> out(pixels + stride * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, static_cast<std::uint32_t>(pixels));
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(width));
    put32(out, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    put16(out, 26, 1);
    put16(out, 28, 1);
    put32(out, 58, 0x00FFFFFF); // palette entry 1: white (entry 0 stays black)
    for (int y = 0; y < height; ++y) {
        const std::size_t row = pixels + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (rows[static_cast<std::size_t>(y)][x] == '.')
                out[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return out;
}

} // namespace

TEST(TPicture, ReadsOneBitBitmapsStoredEitherWayUp)
{
    const std::vector<const char *> rows = {"#..", "...", "..#"};
    for (const bool topDown : {false, true}) {
        const auto picture = TPicture::fromBmp(bmp(rows, topDown));
        ASSERT_TRUE(picture) << topDown;
        EXPECT_EQ(picture->size(), (TSize{3, 3}));
        EXPECT_EQ(picture->bit(0, 0), 0) << "top-left is black";
        EXPECT_EQ(picture->bit(2, 2), 0) << "bottom-right is black";
        EXPECT_EQ(picture->bit(1, 1), 1);
        EXPECT_EQ(picture->paletteColor(0), framework::clBlack);
        EXPECT_EQ(picture->paletteColor(1), framework::clWhite);
    }
}

TEST(TPicture, RefusesFilesItCannotReadWithoutReadingPastThem)
{
    const std::vector<std::uint8_t> good = bmp({"#.", ".#"});
    struct Case {
        const char *what;
        std::vector<std::uint8_t> file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)});
    cases.push_back({"cut inside the pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    auto badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"not a bitmap", badMagic});
    auto eightBits = good;
    put16(eightBits, 28, 8);
    cases.push_back({"8 bits per pixel", eightBits});
    auto compressed = good;
    put32(compressed, 30, 1);
    cases.push_back({"compressed", compressed});
    auto huge = good;
    put32(huge, 18, 0x7FFFFFFF);
    cases.push_back({"a width far beyond the data", huge});
    auto farPixels = good;
    put32(farPixels, 10, 0xFFFFFFF0u);
    cases.push_back({"pixels beyond the end", farPixels});
    for (const Case &c : cases)
        EXPECT_FALSE(TPicture::fromBmp(c.file)) << c.what;
}

TEST(PictureScaling, FitsLargePicturesProportionallyAndLeavesSmallOnesAlone)
{
    struct Case {
        TSize picture, box, drawn;
    };
    const Case cases[] = {
        {{2369, 780}, {105, 33}, {100, 33}}, // the footer's logo
        {{50, 20}, {105, 33}, {50, 20}},     // fits: own size
        {{300, 30}, {105, 33}, {105, 10}},   // too wide
        {{10, 100}, {105, 33}, {3, 33}},     // too high
        {{1000, 1}, {10, 10}, {10, 1}},      // never 0 on a side
        {{200, 20}, {105, 33}, {105, 10}},   // too wide: fit the width
        {{105, 33}, {105, 33}, {105, 33}},   // just fits
        {{10, 1000}, {105, 33}, {1, 33}},    // far too high: never 0 on a side either
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::proportionalSize(c.picture, c.box), c.drawn) << c.picture.Width << "x" << c.picture.Height;
}

TEST(PictureScaling, InkCoverageBecomesAlphaWhenWhiteIsSeeThrough)
{
    // Left half black, right half white, scaled 4:1 in each direction.
    std::vector<const char *> rows(4, "####....");
    const auto picture = TPicture::fromBmp(bmp(rows));
    ASSERT_TRUE(picture);
    const framework::TBitmap32 transparent = framework::scaledPicture(*picture, {2, 1}, true);
    ASSERT_EQ(transparent.size(), (TSize{2, 1}));
    EXPECT_EQ(transparent.row(0)[0], 0xFF000000u) << "all ink: opaque black";
    EXPECT_EQ(transparent.row(0)[1], 0x00000000u) << "all paper: nothing drawn";

    const framework::TBitmap32 opaque = framework::scaledPicture(*picture, {1, 1}, false);
    EXPECT_EQ(opaque.row(0)[0] >> 24, 0xFFu);
    EXPECT_EQ(opaque.row(0)[0] & 0xFF, 0x80u) << "half ink, half paper: mid grey";
}

TEST(PictureScaling, ABigMonoPictureBecomesInkOnSeeThroughPaper)
{
    // The size of the logo's kind of picture: left half black, right half white.
    const TPicture mono = testsupport::monoPicture(400, 100, [](int x, int) { return x < 200; });
    ASSERT_EQ(mono.size(), (TSize{400, 100}));
    const auto alpha = [](std::uint32_t pixel) { return pixel >> 24; };
    const auto gray = [](std::uint32_t pixel) { return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3; };

    const framework::TBitmap32 out = framework::scaledPicture(mono, {40, 10}, true);
    ASSERT_EQ(out.size(), (TSize{40, 10}));
    EXPECT_EQ(alpha(out.row(5)[5]), 255u);
    EXPECT_EQ(gray(out.row(5)[5]), 0u);
    EXPECT_EQ(alpha(out.row(5)[35]), 0u);

    const framework::TBitmap32 opaque = framework::scaledPicture(mono, {40, 10}, false);
    EXPECT_EQ(alpha(opaque.row(5)[35]), 255u);
    EXPECT_EQ(gray(opaque.row(5)[35]), 255u);
}

TEST(PictureScaling, EveryPixelCountsOnceWhereverItsByteFalls)
{
    // A row's ink is counted per column from running counts of whole bytes; a column may start
    // and end inside a byte, and the last byte of a row holds padding, not pixels. Each target
    // pixel's coverage must be what counting pixel by pixel gives, whichever palette entry is
    // the ink.
    struct Case {
        TSize picture;
        TSize target;
    };
    const Case cases[] = {
        {{2369, 7}, {100, 3}}, // the logo's width: columns start inside bytes, a partial last byte
        {{64, 4}, {8, 2}},     // columns on byte boundaries
        {{61, 5}, {7, 5}},     // columns of 8.7 pixels, rows kept
        {{13, 3}, {2, 1}},     // less than two bytes a row
        {{9, 2}, {1, 1}},      // everything into one pixel, across a byte's end
        {{16, 2}, {16, 2}},    // the picture's own size: a pixel a column
        {{5, 3}, {12, 7}},     // widened: some columns and rows take no pixel at all
    };
    const auto ink = [](int x, int y) { return ((x * 7 + y * 13) ^ (x >> 2)) % 3 == 0; };
    for (const bool inkIsPaletteOne : {false, true}) {
        for (const Case &c : cases) {
            // The same picture with the palette swapped and every bit flipped: the ink is then
            // the set bits instead of the clear ones.
            std::vector<std::uint8_t> file = testsupport::monoBitmapFile(
                c.picture.Width, c.picture.Height, [&](int x, int y) { return ink(x, y) != inkIsPaletteOne; });
            if (inkIsPaletteOne) {
                put32(file, 54, 0xFFFFFF);
                put32(file, 58, 0x000000);
            }
            const auto mono = TPicture::fromBmp(file);
            ASSERT_TRUE(mono);
            const framework::TBitmap32 out = framework::scaledPicture(*mono, c.target, true);
            ASSERT_EQ(out.size(), c.target);
            std::vector<int> inked(std::size_t(c.target.Width) * c.target.Height, 0);
            std::vector<int> area(inked.size(), 0);
            for (int y = 0; y < c.picture.Height; ++y) {
                for (int x = 0; x < c.picture.Width; ++x) {
                    const std::size_t at = std::size_t(y * c.target.Height / c.picture.Height) * c.target.Width
                        + std::size_t(x * c.target.Width / c.picture.Width);
                    inked[at] += ink(x, y);
                    ++area[at];
                }
            }
            for (int y = 0; y < c.target.Height; ++y) {
                for (int x = 0; x < c.target.Width; ++x) {
                    const std::size_t at = std::size_t(y) * c.target.Width + x;
                    const std::uint32_t expected = area[at] ? std::uint32_t(255 * inked[at] / area[at]) : 0u;
                    EXPECT_EQ(out.row(y)[x] >> 24, expected)
                        << c.picture.Width << "x" << c.picture.Height << " to " << c.target.Width << "x"
                        << c.target.Height << " at " << x << "," << y << (inkIsPaletteOne ? ", ink is entry 1" : "");
                }
            }
        }
    }
}
