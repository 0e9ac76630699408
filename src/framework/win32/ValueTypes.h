// The GDI objects the framework's values stand for: colours, brushes, fonts and cursors. Objects
// are made once and kept for the life of the process; no peer deletes one it got from here.
#pragma once

#include "framework/Types.h"

#include <windows.h>

namespace framework::win32 {

// A TColor as GDI wants it: a system colour looked up now (GetSysColor), a plain one as it is.
COLORREF colorRef(TColor color);
// A solid brush of the colour; for a system colour the system's own brush, which follows the
// desktop's colours.
HBRUSH brushOf(TColor color);

// The font at a screen DPI: TFont::Height is the character height in pixels at 96 DPI, so the
// font's height is that, scaled, as a negative (character) height. A family the system lacks is
// left to the system's font mapper, which picks its substitute at the same height.
HFONT fontOf(const TFont &font, int dpi);

// The system's pointer for a cursor; null for crDefault (the window's own).
HCURSOR cursorOf(TCursor cursor);

} // namespace framework::win32
