// How a Windows command line falls apart into the words of a program's argument list, for
// systems whose processes take their arguments as a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The rule (the one Windows programs apply to their own command line):
// - Blanks (spaces and tabs) outside double quotes separate words; runs of them count as one.
// - A double quote switches quoting on or off and is itself dropped, so "a b" is one word and
//   a"b c"d is the word ab cd. A quoted part may be empty: "" is an empty word.
// - Backslashes stand for themselves, except in front of a double quote: there 2n backslashes
//   give n backslashes and the quote switches quoting, 2n+1 give n backslashes and a literal quote.
// Every word, the program's name included, follows the same rule.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace sys
