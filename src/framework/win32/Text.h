// Text at the Win32 boundary. The framework keeps its texts (captions, the path box, messages) in
// the system's 8-bit code page (framework/SystemText.h; the program's manifest makes it UTF-8),
// the shell layer keeps names in UTF-8, and every window speaks UTF-16. Peers call the W
// functions and convert here, so no text depends on which of the A functions a call would pick.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace framework::win32 {

// The system's 8-bit text (CP_ACP) to UTF-16 and back. A character the code page lacks becomes
// its default character on the way back.
std::wstring wideFromSystem(std::string_view text);
std::string systemFromWide(std::wstring_view text);
// The system's 8-bit text as a window shows it to the user: wideFromSystem, with each
// bidirectional control written as its escape ("<U+202E>", shell/VisibleControls), so that a
// name in it reads in the order of its characters, as in the panes. Only for showing: what the
// framework keeps stays as it is.
std::wstring shownFromSystem(std::string_view text);

// UTF-8 (the shell layer's names) to UTF-16 and back, losslessly (shell/Utf16.h: an unpaired
// surrogate survives the round trip).
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// Offsets into the same text in both forms: the byte offset in the 8-bit text of the UTF-16 unit
// offset units, and the other way round. An offset inside a character counts up to its start.
int systemOffsetOfWide(std::wstring_view wide, int units);
int wideOffsetOfSystem(std::string_view text, int bytes);

// A window's text (WM_GETTEXT), whole.
std::wstring windowText(HWND window);

} // namespace framework::win32
