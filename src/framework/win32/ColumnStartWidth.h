// Where a column of the file list starts: wide enough to show its heading whole and what its
// cells usually hold, and never narrower than the shell's own width for it. The usual content
// is the system's own text for it:
//   Name  the small icon and a long name of 30 average characters;
//   Size  a size near a gigabyte as the system writes it in KB (StrFormatKBSize);
//   Type  the longest of the system's type names of a folder, a text document, a program, a
//         program library and a settings file;
//   Date  a date and time of wide digits in the user's short date and time formats;
//   Other the heading alone.
// Measured on dc, which has the list's font selected; the result in that DC's pixels, with
// dpi the DPI it is drawn at (for the margins).
#pragma once

#include "framework/win32/ShellColumns.h"

#include <windows.h>

namespace framework::win32 {

int columnStartWidth(HDC dc, int dpi, const ShellColumn &column);

} // namespace framework::win32
