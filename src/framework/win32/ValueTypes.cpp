#include "framework/win32/ValueTypes.h"

#include "framework/win32/Text.h"

#include <map>
#include <string>
#include <tuple>

namespace framework::win32 {

COLORREF colorRef(TColor color)
{
    if (isSystemColor(color))
        return GetSysColor(systemColorIndex(color));
    return RGB(redOf(color), greenOf(color), blueOf(color));
}

HBRUSH brushOf(TColor color)
{
    if (isSystemColor(color))
        return GetSysColorBrush(systemColorIndex(color));
    static std::map<TColor, HBRUSH> brushes;
    HBRUSH &brush = brushes[color];
    if (!brush)
        brush = CreateSolidBrush(colorRef(color));
    return brush;
}

HFONT fontOf(const TFont &font, int dpi)
{
    static std::map<std::tuple<std::string, int, int>, HFONT> fonts;
    HFONT &handle = fonts[{font.Name, font.Height, dpi}];
    if (!handle) {
        LOGFONTW description{};
        description.lfHeight = -MulDiv(font.Height, dpi, 96);
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfOutPrecision = OUT_DEFAULT_PRECIS;
        description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        description.lfQuality = DEFAULT_QUALITY;
        description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        const std::wstring name = wideFromSystem(font.Name);
        lstrcpynW(description.lfFaceName, name.c_str(), LF_FACESIZE);
        handle = CreateFontIndirectW(&description);
    }
    return handle;
}

HCURSOR cursorOf(TCursor cursor)
{
    switch (cursor) {
    case TCursor::crDefault: return nullptr;
    case TCursor::crHandPoint: return LoadCursorW(nullptr, IDC_HAND);
    case TCursor::crHSplit: return LoadCursorW(nullptr, IDC_SIZEWE);
    case TCursor::crHourGlass: return LoadCursorW(nullptr, IDC_WAIT);
    }
    return nullptr;
}

} // namespace framework::win32
