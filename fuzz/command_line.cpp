// Splitting a command line never fails; quoting each word back the documented way and
// splitting again gives the same words.
#include "FuzzInput.h"

#include "system/CommandLineWords.h"

#include <string>

namespace {

// The inverse of the splitting rule: every word in quotes, backslashes doubled before a quote.
std::string quoted(const std::vector<std::string> &words)
{
    std::string line;
    for (const std::string &word : words) {
        if (!line.empty())
            line += ' ';
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> words = sys::splitCommandLine(text);
    if (!words.empty())
        fuzz::check(sys::splitCommandLine(quoted(words)) == words);
    return 0;
}
