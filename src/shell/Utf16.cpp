/*
 * Decodes one code point from the front of UTF-8 text. The lead byte fixes the length and, for
 * some leads, a narrower range for the second byte; the bytes after it then add six bits each.
 */
#include "shell/Utf16.h"

namespace shell {

// text must not be empty: the lead byte is read before any size check.
DecodedPoint decodeUtf8Point(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    std::uint32_t point = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return {0, 0};
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return {0, 0};
        // For E2 82 AC point goes from 0x2 to 0x82 to 0x20AC.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    return {point, length};
}

} // namespace shell
