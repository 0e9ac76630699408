// Names on Linux are bytes; what a pane shows must be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The text as valid UTF-8 for showing: every byte that does not belong to a well-formed UTF-8
// sequence stands for its Windows-1252 character (a name written in a legacy code page stays
// readable: "caf\xE9" shows as "café"); the five bytes that code page leaves unassigned keep
// their Latin-1 value. Overlong forms, surrogates and code points above U+10FFFF count as
// ill-formed. The bidirectional controls show as escapes ("<U+202E>", see VisibleControls.h),
// so no name reads in another order than its characters'. Every place that shows a name or a
// path uses this one rule, so a name reads the same in the path box, the panes and the error box.
std::string toReadableUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void appendCodePoint(std::string &out, char32_t c);

} // namespace shell
