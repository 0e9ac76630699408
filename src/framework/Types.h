// The framework's small value types: geometry, colours, fonts, cursors, alignment and input.
// They name no toolkit; each backend maps them onto its own.
#pragma once

#include <cstdint>
#include <string>

namespace framework {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TSize &, const TSize &) = default;
};

// A rectangle by its left-top corner and size; Right() and Bottom() lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool contains(TPoint p) const { return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom(); }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// A colour as the framework stores it: 0x00BBGGRR for a plain colour, or one of the system's
// colours (clSystemColor | the system's colour index), which the backend looks up when it paints,
// so a control follows the desktop's colours.
using TColor = std::uint32_t;

inline constexpr TColor clSystemColor = 0xFF000000u;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr bool isSystemColor(TColor color) { return (color & clSystemColor) == clSystemColor; }
constexpr int systemColorIndex(TColor color) { return int(color & 0xFF); }
constexpr std::uint8_t redOf(TColor color) { return std::uint8_t(color); }
constexpr std::uint8_t greenOf(TColor color) { return std::uint8_t(color >> 8); }
constexpr std::uint8_t blueOf(TColor color) { return std::uint8_t(color >> 16); }

// A font by family name and character height in pixels at 96 DPI (the height of the letters
// without the line's leading, as the Windows font height -11 means 11). A family the system lacks
// is replaced by its substitute at the same height.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    TColor Color = clWindowText;
    friend bool operator==(const TFont &, const TFont &) = default;
};

enum class TCursor { crDefault, crHandPoint, crHSplit, crHourGlass };

// Alignment of a control inside its parent's client area (see AlignLayout.h).
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// How a control got the keyboard focus: a click on it, the Tab key, or anything else (the window
// becoming active, code).
enum class TFocusReason { Mouse, Tab, Other };

// The keys whose meaning the framework's rules decide; backends map their native keys onto these.
// Menu is the keyboard's context-menu key. The letters C, V and X are named for the panes'
// Ctrl+C, Ctrl+V and Ctrl+X; typed without Ctrl they are characters like any other (isLetterKey).
enum class TKey {
    Other, Up, Down, PageUp, PageDown, Home, End, Left, Right, Backspace, Delete, Enter, Escape, Tab,
    F2, F5, F10, Menu, C, V, X
};

// A key that types its letter when no Ctrl or Alt goes with it.
constexpr bool isLetterKey(TKey key)
{
    return key == TKey::C || key == TKey::V || key == TKey::X;
}

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The commands of a pane's context menu that keys reach as well, carried out by the same code as
// the menu's: Copy and Cut put items on the clipboard for a later paste, Paste brings the
// clipboard's items into a folder, MoveToTrash moves items to the trash (the Recycle Bin).
enum class TItemCommand { Copy, Cut, Paste, MoveToTrash };

// The show state a process was started with, as far as the main window uses it.
enum class TShowState { Normal, Maximized, MinimizedNoActivate };

} // namespace framework
