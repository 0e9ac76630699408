#include "framework/PictureScaling.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace framework {
namespace {

int lightness(TColor color)
{
    return 299 * redOf(color) + 587 * greenOf(color) + 114 * blueOf(color);
}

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
    std::vector<int> columnOf(static_cast<std::size_t>(sw));
    for (int x = 0; x < sw; ++x)
        columnOf[std::size_t(x)] = std::min(tw - 1, int((long long)x * tw / sw));
    for (int y = 0; y < sh; ++y) {
        const int ty = std::min(th - 1, int((long long)y * th / sh));
        const std::uint8_t *line = picture.row(y);
        std::uint32_t *inkRow = inked.data() + std::size_t(ty) * tw;
        std::uint32_t *areaRow = area.data() + std::size_t(ty) * tw;
        const auto addPixel = [&](int x) {
            const int bit = (line[x >> 3] >> (7 - (x & 7))) & 1;
            inkRow[columnOf[std::size_t(x)]] += (bit == inkBit);
            ++areaRow[columnOf[std::size_t(x)]];
        };
        // A picture scaled down a lot puts the 8 pixels of a byte into one column or two: their
        // counts come from the byte at once (the footer's logo has 1.8 million pixels to paint
        // the first time).
        const auto addPixels = [&](int column, std::uint8_t byte, int count) {
            const int ones = std::popcount(byte);
            inkRow[column] += static_cast<std::uint32_t>(inkBit ? ones : count - ones);
            areaRow[column] += static_cast<std::uint32_t>(count);
        };
        int x = 0;
        for (; x + 8 <= sw; x += 8) {
            const std::uint8_t byte = line[x >> 3];
            const int column = columnOf[std::size_t(x)];
            const int lastColumn = columnOf[std::size_t(x + 7)];
            if (lastColumn == column) {
                addPixels(column, byte, 8);
            } else if (lastColumn == column + 1) {
                int first = 1; // pixels of the byte in the first column
                while (columnOf[std::size_t(x + first)] == column)
                    ++first;
                const auto leading = static_cast<std::uint8_t>(0xFF00 >> first);
                addPixels(column, byte & leading, first);
                addPixels(lastColumn, byte & static_cast<std::uint8_t>(~leading), 8 - first);
            } else {
                for (int i = x; i < x + 8; ++i)
                    addPixel(i);
            }
        }
        for (; x < sw; ++x) // the last byte's pixels; its padding bits are no pixels
            addPixel(x);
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
