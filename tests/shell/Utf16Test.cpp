// UTF-16 names as the Windows side converts them: lossless both ways, unpaired surrogates too.
#include "shell/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// appendUtf8 adds to the string it is given, so out starts empty and holds just this conversion.
std::string toUtf8(const std::u16string &units)
{
    std::string out;
    shell::appendUtf8(units.data(), units.size(), out);
    return out;
}

} // namespace

// Each row is checked in both directions: units to bytes, then the same bytes back to the same
// units.
TEST(Utf16, ConvertsBothWaysWithoutLoss)
{
    const struct {
        const char *what;
        // U+1F600 is the pair D83D DE00: 1F600 less 10000 is F600 in hex, whose upper ten bits are
        // 3D and lower ten 200. Unpaired, D83D becomes the three bytes ED A0 BD.
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {"ASCII", u"report.txt", "report.txt"},
        {"two and three bytes", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"a pair is one four-byte point", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"NUL stays", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"unpaired high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, "a\xED\xA0\xBD" "b"},
        {"unpaired low surrogate", std::u16string{char16_t(0xDE00)}, "\xED\xB8\x80"},
        {"high at the very end", std::u16string{u'x', char16_t(0xD800)}, "x\xED\xA0\x80"},
        {"pair in the wrong order", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toUtf8(c.units), c.utf8);
        EXPECT_EQ(shell::utf16FromUtf8<char16_t>(c.utf8), c.units);
    }
}

// In these rows each byte that fits no valid sequence yields its own U+FFFD: the cut-short E2 82
// gives two, and F4 90 80 80, which would be 110000 hex, gives four.
TEST(Utf16, BytesThatAreNoUtf8BecomeReplacementCharacters)
{
    const struct {
        const char *what;
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"Latin-1 byte", "caf\xE9", u"caf\uFFFD"},
        {"lone continuation byte", "\x80x", u"\uFFFDx"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short", "ab\xE2\x82", u"ab\uFFFD\uFFFD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shell::utf16FromUtf8<char16_t>(c.bytes), c.units);
    }
}
