#include "shell/VisibleControls.h"

#include "shell/Utf8.h"

#include <cstdint>

namespace shell {
namespace {

constexpr std::string_view kEscapeStart = "<U+";
constexpr std::size_t kEscapeLength = 8; // "<U+202E>"

bool isBidiControl(std::uint32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isEscaped(std::uint32_t c)
{
    return c == '<' || isBidiControl(c);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character of an escape at the start of text, or 0 when none starts there.
std::uint32_t escapeAt(std::string_view text)
{
    if (text.size() < kEscapeLength || text.substr(0, kEscapeStart.size()) != kEscapeStart
        || text[kEscapeLength - 1] != '>')
        return 0;
    std::uint32_t c = 0;
    for (std::size_t i = kEscapeStart.size(); i < kEscapeLength - 1; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return 0;
        c = c * 16 + static_cast<std::uint32_t>(digit);
    }
    return isEscaped(c) ? c : 0;
}

void appendEscape(std::string &out, std::uint32_t c)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    out += kEscapeStart;
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
    out += '>';
}

// The bidirectional control whose UTF-8 form starts text, with its length; 0 for any other.
std::uint32_t bidiControlAt(std::string_view text, std::size_t &length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C) {
        length = 2;
        return 0x061C;
    }
    if (text.size() >= 3 && byte(0) == 0xE2 && (byte(1) == 0x80 || byte(1) == 0x81)) {
        const std::uint32_t c = 0x2000u | (std::uint32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3Fu);
        if (isBidiControl(c)) {
            length = 3;
            return c;
        }
    }
    return 0;
}

bool needsEscapes(std::string_view utf8)
{
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '<' || byte == 0xD8 || byte == 0xE2)
            return true;
    }
    return false;
}

} // namespace

void appendShownText(std::string &out, std::string_view utf8)
{
    if (!needsEscapes(utf8)) {
        out.append(utf8);
        return;
    }
    while (!utf8.empty()) {
        std::size_t length = 1;
        if (const std::uint32_t control = bidiControlAt(utf8, length)) {
            appendEscape(out, control);
        } else if (utf8.front() == '<' && escapeAt(utf8)) {
            appendEscape(out, '<'); // the rest of the look-alike follows as plain text
        } else {
            out += utf8.front();
        }
        utf8.remove_prefix(length);
    }
}

std::string shownText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendShownText(out, utf8);
    return out;
}

std::string fromShownName(std::string_view shown)
{
    std::string out;
    out.reserve(shown.size());
    while (!shown.empty()) {
        if (const std::uint32_t c = escapeAt(shown)) {
            appendCodePoint(out, c);
            shown.remove_prefix(kEscapeLength);
        } else {
            out += shown.front();
            shown.remove_prefix(1);
        }
    }
    return out;
}

} // namespace shell
