// Pictures as the framework keeps them: a bitmap of 1 bit per pixel with its two-colour palette,
// as the layout carries the maker's logo, and 32-bit pixels for what is drawn.
#pragma once

#include "framework/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace framework {

class TPicture
{
public:
    TPicture() = default;

    // Reads a Windows bitmap file of 1 bit per pixel (bottom-up or top-down rows, uncompressed).
    // nullopt for anything else or a file that is cut short; never reads past the data.
    static std::optional<TPicture> fromBmp(std::span<const std::uint8_t> file);

    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TSize size() const { return {width_, height_}; }
    // The palette index (0 or 1) of a pixel, rows counted from the top.
    int bit(int x, int y) const
    {
        const std::uint8_t byte = bits_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x >> 3)];
        return (byte >> (7 - (x & 7))) & 1;
    }
    const std::uint8_t *row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    TColor paletteColor(int index) const { return palette_[index & 1]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> bits_; // rows top-down, leftmost pixel in the highest bit
    TColor palette_[2] = {clBlack, clWhite};
};

// What a backend draws: 32-bit pixels, premultiplied alpha, 0xAARRGGBB, rows top-down.
class TBitmap32
{
public:
    TBitmap32() = default;
    TBitmap32(int width, int height)
        : width_(width)
        , height_(height)
        , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
    {
    }
    bool isEmpty() const { return pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TSize size() const { return {width_, height_}; }
    std::uint32_t *row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t *row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t *data() const { return pixels_.data(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace framework
