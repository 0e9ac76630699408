// One-bit pictures made in memory for the tests: a Windows bitmap file (palette 0 black, 1 white,
// as the maker's logo has it) whose pixels a function decides, read into a TPicture.
#pragma once

#include "framework/TPicture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// black(x, y) tells which pixels are black; every other pixel is white. Rows counted from the top.
inline std::vector<std::uint8_t> monoBitmapFile(int width, int height, const std::function<bool(int, int)> &black)
{
    const std::size_t stride = ((std::size_t(width) + 31) / 32) * 4;
    const std::size_t pixelOffset = 14 + 40 + 8;
    std::vector<std::uint8_t> file(pixelOffset + stride * std::size_t(height), 0);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, static_cast<std::uint32_t>(pixelOffset));
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height)); // bottom-up
    file[26] = 1;                                   // planes
    file[28] = 1;                                   // bits per pixel
    put32(46, 2);                                   // colours used
    put32(54, 0x000000);                            // palette 0: black
    put32(58, 0xFFFFFF);                            // palette 1: white
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = file.data() + pixelOffset + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            if (!black(x, y))
                row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
        }
    }
    return file;
}

inline framework::TPicture monoPicture(int width, int height, const std::function<bool(int, int)> &black = {})
{
    const auto file = monoBitmapFile(width, height, black ? black : [](int, int) { return false; });
    return framework::TPicture::fromBmp(file).value_or(framework::TPicture());
}

} // namespace testsupport
