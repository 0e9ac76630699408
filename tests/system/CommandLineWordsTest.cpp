#include "system/CommandLineWords.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLineWords, SplitByBlanksQuotesAndBackslashes)
{
    const struct {
        const char *commandLine;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"xdg-open https://example.org/", {"xdg-open", "https://example.org/"}},
        {"  a \t b  ", {"a", "b"}},
        {R"("two words" three)", {"two words", "three"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("" x)", {"", "x"}},
        {R"(x "")", {"x", ""}},
        {R"("unclosed quote)", {"unclosed quote"}},
        // Backslashes count only in front of a double quote.
        {R"(C:\dir\file a\\b)", {R"(C:\dir\file)", R"(a\\b)"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"(trailing\)", {R"(trailing\)"}},
        // Nothing else is special: no variables, globs, redirections or command separators.
        {"$HOME ; | > * %PATH% 'x y' `id`", {"$HOME", ";", "|", ">", "*", "%PATH%", "'x", "y'", "`id`"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sys::splitCommandLine(c.commandLine), c.words) << "command line: [" << c.commandLine << "]";
}

} // namespace
