#include "shell/NaturalCompare.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace shell {
namespace {

// Key bytes. A digit run becomes kDigitRun, the number of its significant digits and those
// digits, so that longer numbers sort after shorter ones and equal values meet. kDigitRun is
// '0', so a number sorts where its first digit would among the other characters.
constexpr unsigned char kDigitRun = '0';
// A byte that is not part of well-formed UTF-8: 0xF8 never starts a sequence, so such bytes
// sort after every character and still keep their own order.
constexpr unsigned char kRawByte = 0xF8;
constexpr std::size_t kMaxRun = 255; // one length byte; longer runs go on as a new run

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20; // Latin-1 capitals
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals with the next code point; the odd stretches and the
        // lone Ÿ are the exceptions.
        if (c == 0x178)
            return 0xFF;
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return oddCapitals ? ((c & 1) ? c + 1 : c) : ((c & 1) ? c : c + 1);
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20; // Greek capitals
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20; // Cyrillic capitals
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// Decodes one well-formed UTF-8 sequence at p; returns its length, or 0 when the bytes there
// are not one.
std::size_t decodeUtf8(const unsigned char *p, std::size_t left, char32_t &out)
{
    const unsigned char b0 = p[0];
    std::size_t length;
    char32_t c;
    if (b0 < 0x80) {
        out = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
        return 0;
    out = c;
    return length;
}

std::size_t encodeUtf8(char32_t c, unsigned char *out)
{
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// Hands out the key of a name one element at a time (a character or a digit run), so that the
// compare needs no key in memory and both ways of ordering share one definition.
class KeyCursor
{
public:
    explicit KeyCursor(std::string_view name)
        : p_(reinterpret_cast<const unsigned char *>(name.data()))
        , end_(p_ + name.size())
    {
    }

    // Writes the key of the stretch of ASCII characters other than digits that starts here
    // (each its own key byte, capitals folded) and moves past it; returns the end of what it
    // wrote. The common case, without the decoding of each character that next() does.
    unsigned char *writePlainAscii(unsigned char *out)
    {
        for (; p_ != end_ && *p_ < 0x80 && !(*p_ >= '0' && *p_ <= '9'); ++p_)
            *out++ = (*p_ >= 'A' && *p_ <= 'Z') ? static_cast<unsigned char>(*p_ + 0x20) : *p_;
        return out;
    }

    // Writes the next element's key bytes to out (room for kMaxRun + 2, or for three times the
    // bytes left); 0 at the end.
    std::size_t next(unsigned char *out)
    {
        if (p_ == end_)
            return 0;
        if (*p_ >= '0' && *p_ <= '9') {
            while (p_ != end_ && *p_ == '0' && p_ + 1 != end_ && p_[1] >= '0' && p_[1] <= '9')
                ++p_; // leading zeros do not change the value
            std::size_t digits = 0;
            while (p_ + digits != end_ && p_[digits] >= '0' && p_[digits] <= '9' && digits < kMaxRun)
                ++digits;
            out[0] = kDigitRun;
            // "0" alone has no significant digit: it sorts before every other number.
            const bool zero = digits == 1 && *p_ == '0';
            out[1] = static_cast<unsigned char>(zero ? 0 : digits);
            std::size_t length = 2;
            if (!zero) {
                std::memcpy(out + 2, p_, digits);
                length += digits;
            }
            p_ += digits;
            return length;
        }
        char32_t c;
        const std::size_t used = decodeUtf8(p_, static_cast<std::size_t>(end_ - p_), c);
        if (used == 0) {
            out[0] = kRawByte;
            out[1] = *p_++;
            return 2;
        }
        p_ += used;
        return encodeUtf8(foldCase(c), out);
    }

private:
    const unsigned char *p_;
    const unsigned char *end_;
};

} // namespace

std::size_t writeNaturalKey(std::string_view name, unsigned char *out)
{
    // Each element is written in place, without a check for room: the caller gave room for the
    // longest key the name can have.
    unsigned char *write = out;
    KeyCursor cursor(name);
    for (;;) {
        write = cursor.writePlainAscii(write);
        const std::size_t length = cursor.next(write); // a digit run, or a character beyond ASCII
        if (length == 0)
            break;
        write += length;
    }
    return static_cast<std::size_t>(write - out);
}

std::string naturalKey(std::string_view name)
{
    std::string key(naturalKeyRoom(name.size()), '\0');
    key.resize(writeNaturalKey(name, reinterpret_cast<unsigned char *>(key.data())));
    return key;
}

std::uint64_t naturalKeyPrefix(std::string_view key)
{
    if (key.size() >= 8) {
        std::uint64_t prefix;
        std::memcpy(&prefix, key.data(), 8);
        if constexpr (std::endian::native == std::endian::little)
            prefix = __builtin_bswap64(prefix); // the first byte the most significant
        return prefix;
    }
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

int naturalCompare(std::string_view a, std::string_view b)
{
    unsigned char bufA[kMaxRun + 2];
    unsigned char bufB[kMaxRun + 2];
    KeyCursor ca(a);
    KeyCursor cb(b);
    std::size_t lenA = 0, lenB = 0, atA = 0, atB = 0;
    // Compare the two key byte streams as if they were whole strings.
    for (;;) {
        if (atA == lenA) {
            lenA = ca.next(bufA);
            atA = 0;
        }
        if (atB == lenB) {
            lenB = cb.next(bufB);
            atB = 0;
        }
        if (lenA == 0 || lenB == 0) {
            if (lenA != lenB)
                return lenA == 0 ? -1 : 1;
            break;
        }
        const std::size_t n = std::min(lenA - atA, lenB - atB);
        if (const int d = std::memcmp(bufA + atA, bufB + atB, n))
            return d;
        atA += n;
        atB += n;
    }
    const int bytes = a.compare(b);
    return (bytes > 0) - (bytes < 0);
}

} // namespace shell
