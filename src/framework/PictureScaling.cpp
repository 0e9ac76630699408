#include "framework/PictureScaling.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace framework {
namespace {

int lightness(TColor color)
{
    return 299 * redOf(color) + 587 * greenOf(color) + 114 * blueOf(color);
}

// Set bits per byte value: a table, as a build for any x86-64 has no popcount instruction to
// rely on and the logo has 230,000 bytes.
constexpr std::array<std::uint8_t, 256> kOnesInByte = [] {
    std::array<std::uint8_t, 256> ones{};
    for (int value = 1; value < 256; ++value)
        ones[std::size_t(value)] = std::uint8_t((value & 1) + ones[std::size_t(value >> 1)]);
    return ones;
}();

std::uint32_t argb(int alpha, int red, int green, int blue)
{
    return (std::uint32_t(alpha) << 24) | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue);
}

} // namespace

TSize proportionalSize(TSize picture, TSize box)
{
    if (picture.Width <= 0 || picture.Height <= 0 || (picture.Width <= box.Width && picture.Height <= box.Height))
        return picture;
    // Fit the width first; if that makes it too high, fit the height instead.
    const long long heightAtBoxWidth = (long long)picture.Height * box.Width / picture.Width;
    if (heightAtBoxWidth <= box.Height)
        return {box.Width, std::max(1, int(heightAtBoxWidth))};
    const long long widthAtBoxHeight = (long long)picture.Width * box.Height / picture.Height;
    return {std::max(1, int(widthAtBoxHeight)), box.Height};
}

TBitmap32 scaledPicture(const TPicture &picture, TSize size, bool transparentWhite)
{
    if (picture.isEmpty() || size.Width <= 0 || size.Height <= 0)
        return {};
    const int sw = picture.Width();
    const int sh = picture.Height();
    const int tw = size.Width;
    const int th = size.Height;
    // The ink is the darker palette entry; the paper the other.
    const int inkBit = lightness(picture.paletteColor(1)) < lightness(picture.paletteColor(0)) ? 1 : 0;
    const TColor ink = picture.paletteColor(inkBit);
    const TColor paper = picture.paletteColor(1 - inkBit);

    std::vector<std::uint32_t> inked(std::size_t(tw) * th, 0);
    std::vector<std::uint32_t> area(std::size_t(tw) * th, 0);
    // Source pixel x falls into target column x * tw / sw (rounded down), so column c takes the
    // pixels from ceil(c * sw / tw) up to the next column's first; a column may take none when
    // the picture is widened.
    std::vector<int> firstPixel(static_cast<std::size_t>(tw) + 1);
    for (int c = 0; c <= tw; ++c)
        firstPixel[std::size_t(c)] = int(((long long)c * sw + tw - 1) / tw);
    // A row's ink is counted per column from running counts of set bits, a byte at a time:
    // the footer's logo has 1.8 million pixels to paint the first time, but only 100 columns.
    const std::size_t rowBytes = (static_cast<std::size_t>(sw) + 7) / 8;
    std::vector<int> onesBeforeByte(rowBytes + 1, 0);
    for (int y = 0; y < sh; ++y) {
        const int ty = std::min(th - 1, int((long long)y * th / sh));
        const std::uint8_t *line = picture.row(y);
        for (std::size_t b = 0; b < rowBytes; ++b)
            onesBeforeByte[b + 1] = onesBeforeByte[b] + kOnesInByte[line[b]];
        // The set bits before pixel x; the last byte's padding lies beyond every x asked for.
        const auto onesBefore = [&](int x) {
            const std::size_t b = std::size_t(x >> 3);
            const int bitsInByte = x & 7;
            return onesBeforeByte[b] + (bitsInByte ? kOnesInByte[line[b] >> (8 - bitsInByte)] : 0);
        };
        std::uint32_t *inkRow = inked.data() + std::size_t(ty) * tw;
        std::uint32_t *areaRow = area.data() + std::size_t(ty) * tw;
        int before = 0; // set bits before the column's first pixel
        for (int c = 0; c < tw; ++c) {
            const int count = firstPixel[std::size_t(c) + 1] - firstPixel[std::size_t(c)];
            const int through = onesBefore(firstPixel[std::size_t(c) + 1]);
            const int ones = through - before;
            before = through;
            inkRow[c] += static_cast<std::uint32_t>(inkBit ? ones : count - ones);
            areaRow[c] += static_cast<std::uint32_t>(count);
        }
    }

    TBitmap32 out(tw, th);
    for (int y = 0; y < th; ++y) {
        std::uint32_t *row = out.row(y);
        for (int x = 0; x < tw; ++x) {
            const std::size_t i = std::size_t(y) * tw + x;
            const int coverage = area[i] ? int(255 * inked[i] / area[i]) : 0;
            if (transparentWhite) {
                const auto pre = [&](int channel) { return (channel * coverage + 127) / 255; };
                row[x] = argb(coverage, pre(redOf(ink)), pre(greenOf(ink)), pre(blueOf(ink)));
            } else {
                const auto mix = [&](int a, int b) { return (a * coverage + b * (255 - coverage)) / 255; };
                row[x] = argb(255, mix(redOf(ink), redOf(paper)), mix(greenOf(ink), greenOf(paper)),
                              mix(blueOf(ink), blueOf(paper)));
            }
        }
    }
    return out;
}

} // namespace framework
