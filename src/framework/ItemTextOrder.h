// How the framework's list controls order and match their entries' texts, the same in every
// locale: letter case aside; other characters before digits before letters (so '_' sorts before
// both); a text before every longer text that begins with it; texts equal but for accents in the
// order of the accents, the plain letter first. Works on 8-bit text read as UTF-8; a byte that is
// no part of a UTF-8 sequence counts as the character of that number.
#pragma once

#include <string_view>

namespace framework {

// <0, 0 or >0 as a sorts before, with or after b. Zero only for texts equal case aside.
int compareItemText(std::string_view a, std::string_view b);

// Whether text begins with prefix, letter case aside (accents count). Gives the length in bytes
// of the part of text that matches prefix, so that the rest can be taken from text.
bool startsWithCaseless(std::string_view text, std::string_view prefix, std::size_t *matchedBytes = nullptr);

bool equalsCaseless(std::string_view a, std::string_view b);

} // namespace framework
