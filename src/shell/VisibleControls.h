// Characters that would make a name read as something it is not, shown as text instead.
//
// The bidirectional controls (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) reorder the
// text around them: "invoice\u202Efdp.exe" reads as "invoiceexe.pdf". Wherever the program
// shows a name it writes each of them as an escape of its code point, "<U+202E>", so the name
// reads in the order of its characters. The bytes on disk never change: the escape is only
// what is shown, and a shown name maps back to the name it stands for (fromShownName).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Appends valid UTF-8 text as shown: each bidirectional control as its escape ("<U+202E>"), and
// a literal '<' that would read as such an escape (the name "<U+202E>" itself, or "<U+003C>")
// as "<U+003C>", so that every shown name stands for one name only. Anything else as it stands.
void appendShownText(std::string &out, std::string_view utf8);

// The same as a new string; the text comes back unchanged when it has nothing to escape.
std::string shownText(std::string_view utf8);

// The name a shown (and maybe edited) text stands for: each escape of a bidirectional control or
// of '<' becomes that character again, written as upper-case hex with four digits exactly, as
// shown; any other text, such as "<U+0041>" or "<u+202e>", stays as typed. For every valid UTF-8
// name, fromShownName(shownText(name)) == name.
std::string fromShownName(std::string_view shown);

} // namespace shell
