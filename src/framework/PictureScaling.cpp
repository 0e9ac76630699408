#include "framework/PictureScaling.h"

#include <algorithm>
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
        for (int x = 0; x < sw; ++x) {
            const int bit = (line[x >> 3] >> (7 - (x & 7))) & 1;
            inkRow[columnOf[std::size_t(x)]] += (bit == inkBit);
            ++areaRow[columnOf[std::size_t(x)]];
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
