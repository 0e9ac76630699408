/*
 * Turns the bytes of an uncompressed 1-bit bitmap file into a TPicture. Header fields are checked
 * before sizes are computed from them, and the palette and pixel ranges before they are read, so a
 * rejected file gives nullopt. Rows end up top-down whichever way the file stores them.
 */
#include "framework/TPicture.h"

namespace framework {
namespace {

// Does no bounds check: the caller must know that at + 3 lies inside data.
std::uint32_t le32(std::span<const std::uint8_t> data, std::size_t at)
{
    return std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) | (std::uint32_t(data[at + 2]) << 16)
        | (std::uint32_t(data[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> data, std::size_t at)
{
    return std::uint16_t(data[at] | (data[at + 1] << 8));
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 1 << 15;

} // namespace

std::optional<TPicture> TPicture::fromBmp(std::span<const std::uint8_t> file)
{
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelOffset = le32(file, 10);
    const std::uint32_t headerSize = le32(file, 14);
    if (headerSize < kInfoHeaderSize || kFileHeaderSize + headerSize > file.size())
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(file, 18));
    const auto signedHeight = static_cast<std::int32_t>(le32(file, 22));
    const std::uint16_t planes = le16(file, 26);
    const std::uint16_t bitCount = le16(file, 28);
    const std::uint32_t compression = le32(file, 30);
    std::uint32_t colorsUsed = le32(file, 46);
    // The lower bound on the height also keeps the negation below from overflowing.
    if (planes != 1 || bitCount != 1 || compression != 0 || width <= 0 || width > kMaxSide || signedHeight == 0
        || signedHeight < -kMaxSide || signedHeight > kMaxSide)
        return std::nullopt;
    const bool topDown = signedHeight < 0;
    const int height = topDown ? -signedHeight : signedHeight;

    // 0 stands for the full table of 2. With 1, the second entry keeps its default, white.
    if (colorsUsed == 0 || colorsUsed > 2)
        colorsUsed = 2;
    const std::size_t paletteAt = kFileHeaderSize + headerSize;
    if (paletteAt + 4 * std::size_t(colorsUsed) > file.size())
        return std::nullopt;

    TPicture picture;
    for (std::uint32_t i = 0; i < colorsUsed; ++i) {
        const std::size_t at = paletteAt + 4 * i; // blue, green, red, reserved
        picture.palette_[i] = RGBColor(file[at + 2], file[at + 1], file[at]);
    }
    picture.width_ = width;
    picture.height_ = height;
    // Rows are padded to 4 bytes: a width of 33 gives (33 + 31) / 32 = 2 units, so 8 bytes.
    picture.stride_ = ((std::size_t(width) + 31) / 32) * 4;
    const std::size_t size = picture.stride_ * std::size_t(height);
    // The offset is tested first so that the subtraction cannot wrap around.
    if (pixelOffset > file.size() || file.size() - pixelOffset < size)
        return std::nullopt;
    picture.bits_.resize(size);
    for (int y = 0; y < height; ++y) {
        // Bottom-up with height 3: row 0 comes from source row 2.
        const int sourceRow = topDown ? y : height - 1 - y;
        const std::uint8_t *from = file.data() + pixelOffset + std::size_t(sourceRow) * picture.stride_;
        std::copy(from, from + picture.stride_, picture.bits_.begin() + std::ptrdiff_t(std::size_t(y) * picture.stride_));
    }
    return picture;
}

} // namespace framework
