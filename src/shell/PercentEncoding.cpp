/*
 * Turns raw path bytes into URL escapes and back, one byte at a time and without regard to text
 * encoding. The two file URL functions wrap the two path functions: one puts the scheme before the
 * encoded path, the other strips scheme and local host, decodes the rest and refuses what cannot
 * be a local path. Nothing keeps state between calls.
 */
#include "shell/PercentEncoding.h"

namespace shell {
namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentEncodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        // Where char is signed, a byte such as 0xC3 would be negative and c >> 4 would index
        // outside kHex. As unsigned it gives the digits C and 3, so "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || c == '/') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%4" i is 1 and 1 + 2 reaches the size 3, so
        // it is refused. "%41" passes and gives 4 * 16 + 1 = 65, an 'A'.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexDigitValue(text[i + 1]);
        const int lo = hexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string fileUrlFromPath(std::string_view path)
{
    return "file://" + percentEncodePath(path);
}

std::optional<std::string> pathFromFileUrl(std::string_view url)
{
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size() || url.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    url.remove_prefix(kScheme.size());
    constexpr std::string_view kLocalHost = "localhost";
    if (url.substr(0, kLocalHost.size()) == kLocalHost)
        url.remove_prefix(kLocalHost.size());
    // This also catches longer host names: "localhostess/x" has become "ess/x" here and is
    // refused.
    if (url.empty() || url.front() != '/')
        return std::nullopt; // another host: not a file of this machine
    auto path = percentDecode(url);
    // An escaped "%00" decodes to a zero byte, at which C calls would cut the path short and so
    // name another item.
    if (!path || path->find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

} // namespace shell
