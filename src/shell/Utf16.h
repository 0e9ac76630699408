// Windows keeps text in UTF-16; the shell layer hands out UTF-8. The conversion must not lose
// anything: NTFS allows names with an unpaired surrogate, and such an item must stay reachable.
// So an unpaired surrogate becomes its own three-byte form (as in WTF-8) and converts back to
// the same unit. Written once for any 16-bit unit type (wchar_t on Windows, char16_t in tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// Appends the UTF-8 form of count 16-bit units.
template <typename Unit>
void appendUtf8(const Unit *units, std::size_t count, std::string &out)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = static_cast<std::uint16_t>(units[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const std::uint32_t low = static_cast<std::uint16_t>(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code point of the sequence at the front of text, and its length; length 0 for a byte that
// starts no well-formed sequence. Surrogates in three-byte form count as well-formed here.
struct DecodedPoint {
    std::uint32_t point;
    std::size_t length;
};
DecodedPoint decodeUtf8Point(std::string_view text);

// The UTF-16 form of UTF-8 text (as appendUtf8 writes it); a byte that starts no well-formed
// sequence becomes U+FFFD.
template <typename Unit>
std::basic_string<Unit> utf16FromUtf8(std::string_view text)
{
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    std::basic_string<Unit> out;
    out.reserve(text.size());
    while (!text.empty()) {
        const DecodedPoint d = decodeUtf8Point(text);
        if (d.length == 0) {
            out.push_back(static_cast<Unit>(0xFFFD));
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(d.length);
        if (d.point >= 0x10000) {
            out.push_back(static_cast<Unit>(0xD800 + ((d.point - 0x10000) >> 10)));
            out.push_back(static_cast<Unit>(0xDC00 + ((d.point - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<Unit>(d.point));
        }
    }
    return out;
}

} // namespace shell
