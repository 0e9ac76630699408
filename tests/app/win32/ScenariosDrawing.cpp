// What vireldo.exe draws, read from the screen: the value label's whole text for every entry,
// and the list's columns wide enough for their headings and cells, keeping a width the user
// drags while the program runs. Texts are measured in the window's designed font, Wine's own
// "MS Sans Serif" (the prefix carries fonts-wine).
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

struct Entry {
    const wchar_t *name;
    int number;
};

#define VIRELDO_ENTRY(csidl) {L## #csidl, csidl}

// The selector's entries in the order it shows them, with the shell's numbers for them.
const Entry kEntries[] = {
    VIRELDO_ENTRY(CSIDL_ADMINTOOLS), VIRELDO_ENTRY(CSIDL_ALTSTARTUP), VIRELDO_ENTRY(CSIDL_APPDATA),
    VIRELDO_ENTRY(CSIDL_BITBUCKET), VIRELDO_ENTRY(CSIDL_COMMON_ADMINTOOLS), VIRELDO_ENTRY(CSIDL_COMMON_ALTSTARTUP),
    VIRELDO_ENTRY(CSIDL_COMMON_APPDATA), VIRELDO_ENTRY(CSIDL_COMMON_DESKTOPDIRECTORY),
    VIRELDO_ENTRY(CSIDL_COMMON_DOCUMENTS), VIRELDO_ENTRY(CSIDL_COMMON_FAVORITES), VIRELDO_ENTRY(CSIDL_COMMON_PROGRAMS),
    VIRELDO_ENTRY(CSIDL_COMMON_STARTMENU), VIRELDO_ENTRY(CSIDL_COMMON_STARTUP), VIRELDO_ENTRY(CSIDL_COMMON_TEMPLATES),
    VIRELDO_ENTRY(CSIDL_CONTROLS), VIRELDO_ENTRY(CSIDL_COOKIES), VIRELDO_ENTRY(CSIDL_DESKTOP),
    VIRELDO_ENTRY(CSIDL_DESKTOPDIRECTORY), VIRELDO_ENTRY(CSIDL_DRIVES), VIRELDO_ENTRY(CSIDL_FAVORITES),
    VIRELDO_ENTRY(CSIDL_FONTS), VIRELDO_ENTRY(CSIDL_HISTORY), VIRELDO_ENTRY(CSIDL_INTERNET),
    VIRELDO_ENTRY(CSIDL_INTERNET_CACHE), VIRELDO_ENTRY(CSIDL_LOCAL_APPDATA), VIRELDO_ENTRY(CSIDL_MYMUSIC),
    VIRELDO_ENTRY(CSIDL_MYPICTURES), VIRELDO_ENTRY(CSIDL_MYVIDEO), VIRELDO_ENTRY(CSIDL_NETHOOD),
    VIRELDO_ENTRY(CSIDL_NETWORK), VIRELDO_ENTRY(CSIDL_PERSONAL), VIRELDO_ENTRY(CSIDL_PRINTERS),
    VIRELDO_ENTRY(CSIDL_PRINTHOOD), VIRELDO_ENTRY(CSIDL_PROFILE), VIRELDO_ENTRY(CSIDL_PROGRAM_FILES),
    VIRELDO_ENTRY(CSIDL_PROGRAMS), VIRELDO_ENTRY(CSIDL_RECENT), VIRELDO_ENTRY(CSIDL_SENDTO),
    VIRELDO_ENTRY(CSIDL_STARTMENU), VIRELDO_ENTRY(CSIDL_STARTUP), VIRELDO_ENTRY(CSIDL_SYSTEM),
    VIRELDO_ENTRY(CSIDL_SYSTEMX86), VIRELDO_ENTRY(CSIDL_TEMPLATES), VIRELDO_ENTRY(CSIDL_WINDOWS),
};

const Entry *entryNamed(const std::wstring &name)
{
    for (const Entry &entry : kEntries) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

std::wstring valueTextOf(int number)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"$%02X / %d", static_cast<unsigned>(number), number);
    return text;
}

// The window's designed font on a screen DC, for measuring texts as the program draws them.
class DesignedFont
{
public:
    DesignedFont()
        : dc_(CreateCompatibleDC(nullptr))
    {
        const int dpi = GetDeviceCaps(dc_, LOGPIXELSY);
        font_ = CreateFontW(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            L"MS Sans Serif");
        old_ = SelectObject(dc_, font_);
    }
    ~DesignedFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    DesignedFont(const DesignedFont &) = delete;
    DesignedFont &operator=(const DesignedFont &) = delete;

    int width(const std::wstring &text) const
    {
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // Where each character ends, from the text's start.
    std::vector<int> ends(const std::wstring &text) const
    {
        std::vector<int> ends(text.size());
        SIZE size{0, 0};
        GetTextExtentExPointW(dc_, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size);
        return ends;
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// What a window shows on the screen now, pixel by pixel: read from the screen itself, not
// painted anew for the asking.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows from the top

    explicit ScreenPixels(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        if (width <= 0 || height <= 0)
            return;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
        GdiFlush();
        const auto *first = static_cast<const std::uint32_t *>(bits);
        pixels.assign(first, first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // Text ink: dark on the light face the label stands on.
    bool inkIn(int left, int right) const
    {
        for (int y = 0; y < height; ++y) {
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
                if (((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 128)
                    return true;
            }
        }
        return false;
    }
};

// The characters of text that show no ink at their places in the label on screen; empty when
// the whole text shows, on the label's one line.
std::wstring charactersMissing(HWND label, const std::wstring &text, const DesignedFont &font)
{
    const ScreenPixels shown(label);
    const std::vector<int> ends = font.ends(text);
    std::wstring missing;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int start = i == 0 ? 0 : ends[i - 1];
        if (text[i] != L' ' && !shown.inkIn(start, ends[i]))
            missing += text[i];
    }
    return missing;
}

} // namespace

// Each entry in turn with the Down key; the label shows its whole text on screen, the number
// behind the slash included.
VIRELDO_SCENARIO(value_label_whole_for_every_entry)
{
    const DesignedFont font;
    std::map<std::wstring, std::wstring> cut; // the entry's text, and what of it did not show
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const std::wstring text = valueTextOf(kEntries[i].number);
        if (i > 0)
            e2e::postKey(field, VK_DOWN);
        // Wine answers a few virtual folders with a path of "::{...}" names, which the tree
        // refuses in its error box; the label is written once the box is closed.
        HWND errorBox = nullptr;
        RunningProgram::waitFor([&] { return e2e::textOf(valueLabel) == text || (errorBox = program->topLevel(L"#32770", 0)); });
        if (errorBox) {
            PostMessageW(errorBox, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(RunningProgram::waitFor([&] { return !IsWindow(errorBox); }));
        }
        ASSERT_TRUE(valueLabelReads(text))
            << "Down chooses " << testing::PrintToString(kEntries[i].name) << "; the selector reads "
            << testing::PrintToString(e2e::textOf(field)) << ", the label " << testing::PrintToString(e2e::textOf(valueLabel))
            << (program->topLevel(L"#32770", 0) ? ", and a message box shows" : "");
        EXPECT_EQ(e2e::textOf(field), kEntries[i].name);
        RECT box{};
        GetWindowRect(valueLabel, &box);
        EXPECT_GE(box.right - box.left, font.width(text)) << "the label is as wide as " << testing::PrintToString(text);
        std::wstring missing;
        RunningProgram::waitFor([&] { return (missing = charactersMissing(valueLabel, text, font)).empty(); }, 3000);
        if (!missing.empty())
            cut[text] = missing;
    }
    EXPECT_TRUE(cut.empty()) << "texts and the characters of them not on screen: " << testing::PrintToString(cut);
    EXPECT_EQ(program->closeAndWait(), 0);
}

namespace {

// The header's and the list's room beside a text: 3 edges either side of a heading, and a
// cell's margins of 6 pixels either side.
int headingMargins()
{
    return 6 * GetSystemMetrics(SM_CXEDGE);
}
constexpr int kCellMargins = 12;

struct ShownColumn {
    std::wstring title;
    int width = 0;
};

std::vector<ShownColumn> columnsOf(const RunningProgram &program, HWND list)
{
    std::vector<ShownColumn> columns;
    const HWND header = FindWindowExW(list, nullptr, L"SysHeader32", nullptr);
    const auto count = static_cast<int>(e2e::send(header, HDM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        columns.push_back({e2e::listColumnTitle(program, list, i),
                           static_cast<int>(e2e::send(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i)))});
    }
    return columns;
}

int widthOf(const std::vector<ShownColumn> &columns, const std::wstring &title)
{
    for (const ShownColumn &column : columns) {
        if (column.title == title)
            return column.width;
    }
    return -1;
}

std::wstring describe(const std::vector<ShownColumn> &columns)
{
    std::wstring text;
    for (const ShownColumn &column : columns)
        text += column.title + L" " + std::to_wstring(column.width) + L"; ";
    return text;
}

// The mouse, pressed on a point of the header, moved by dx in steps and let go there.
void dragInHeader(HWND header, POINT at, int dx)
{
    ClientToScreen(header, &at);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const auto send = [&](int x, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(x, 65535, width - 1);
        input.mi.dy = MulDiv(at.y, 65535, height - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        Sleep(30);
    };
    send(at.x, 0);
    send(at.x, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step)
        send(at.x + dx * step / 4, 0);
    send(at.x + dx, MOUSEEVENTF_LEFTUP);
}

} // namespace

// In the Fonts and the Windows folder (files and folders of many kinds) the headings and the
// cells show whole; the name and the type column dragged wider keep their widths in the Windows
// folder and back.
VIRELDO_SCENARIO(columns_show_headings_and_keep_dragged_width)
{
    const HWND list = controls->list;
    const HWND header = FindWindowExW(list, nullptr, L"SysHeader32", nullptr);
    ASSERT_NE(header, nullptr);
    // The name typed a character at a time, each once the choice it made shows: a character that
    // arrived while the one before still navigates would be handled inside that navigation.
    const auto choose = [&](const std::wstring &name) {
        for (std::size_t typed = 1; typed <= name.size(); ++typed) {
            typeIntoSelector(name.substr(typed - 1, 1), typed > 1);
            const bool settled = RunningProgram::waitFor([&] {
                const std::wstring entry = e2e::textOf(field);
                const Entry *chosen = entryNamed(entry);
                return entry.compare(0, typed, name, 0, typed) == 0 && chosen
                    && e2e::textOf(valueLabel) == valueTextOf(chosen->number);
            });
            if (!settled)
                return false;
        }
        return e2e::textOf(field) == name;
    };
    const auto listShows = [&](const std::wstring &name) {
        return RunningProgram::waitFor([&] {
            const std::vector<std::wstring> rows = e2e::listRows(*program, list);
            return std::find(rows.begin(), rows.end(), name) != rows.end();
        });
    };
    ASSERT_TRUE(choose(L"CSIDL_FONTS"));
    ASSERT_TRUE(listShows(L"ms_sans_serif.ttf")) << "the Fonts folder holds Wine's own fonts";

    const DesignedFont font;
    // Every heading, and each column's widest cell, of the folder shown.
    const auto showWhole = [&](const char *where) {
        const std::vector<ShownColumn> columns = columnsOf(*program, list);
        ASSERT_GE(columns.size(), 4u) << where << ": " << testing::PrintToString(describe(columns));
        const auto rows = static_cast<int>(e2e::send(list, LVM_GETITEMCOUNT));
        const int nameRoom = GetSystemMetrics(SM_CXSMICON) + kCellMargins;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            EXPECT_GE(columns[column].width, font.width(columns[column].title) + headingMargins())
                << where << ": the heading " << testing::PrintToString(columns[column].title);
            std::wstring widest;
            for (int row = 0; row < rows; ++row) {
                const std::wstring text = e2e::listCellText(*program, list, row, static_cast<int>(column));
                if (font.width(text) > font.width(widest))
                    widest = text;
            }
            EXPECT_GE(columns[column].width, font.width(widest) + (column == 0 ? nameRoom : kCellMargins))
                << where << ": the widest cell, " << testing::PrintToString(widest) << ", in the column "
                << testing::PrintToString(columns[column].title);
        }
    };
    showWhole("Fonts");
    ASSERT_TRUE(choose(L"CSIDL_WINDOWS"));
    ASSERT_TRUE(listShows(L"Fonts"));
    showWhole("Windows");
    ASSERT_TRUE(choose(L"CSIDL_FONTS"));
    ASSERT_TRUE(listShows(L"ms_sans_serif.ttf"));
    const std::vector<ShownColumn> start = columnsOf(*program, list);
    ASSERT_GE(start.size(), 4u) << describe(start);

    // The dividers at the right ends of the name and the type column, each dragged to the right.
    const std::wstring name = start[0].title;
    const std::wstring type = start[2].title;
    RECT headerBox{};
    GetClientRect(header, &headerBox);
    const int middle = headerBox.bottom / 2;
    dragInHeader(header, {start[0].width - 1, middle}, 60);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return widthOf(columnsOf(*program, list), name) == start[0].width + 60; }, 3000))
        << "the drag widens the name column: " << testing::PrintToString(describe(columnsOf(*program, list)));
    dragInHeader(header, {start[0].width + 60 + start[1].width + start[2].width - 1, middle}, 40);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return widthOf(columnsOf(*program, list), type) == start[2].width + 40; }, 3000))
        << "the drag widens the type column: " << testing::PrintToString(describe(columnsOf(*program, list)));
    const std::vector<ShownColumn> dragged = columnsOf(*program, list);

    const auto keepsDragged = [&](const char *where) {
        // Each column of the same title as one before, the dragged two among them, as it was.
        const std::vector<ShownColumn> now = columnsOf(*program, list);
        EXPECT_NE(widthOf(now, name), -1) << where << ": " << testing::PrintToString(describe(now));
        EXPECT_NE(widthOf(now, type), -1) << where << ": " << testing::PrintToString(describe(now));
        for (const ShownColumn &column : now) {
            const int before = widthOf(dragged, column.title);
            if (before >= 0) {
                EXPECT_EQ(column.width, before) << where << ": " << testing::PrintToString(column.title);
            }
        }
    };
    ASSERT_TRUE(choose(L"CSIDL_WINDOWS"));
    ASSERT_TRUE(listShows(L"Fonts"));
    keepsDragged("the next folder");
    ASSERT_TRUE(choose(L"CSIDL_FONTS"));
    ASSERT_TRUE(listShows(L"ms_sans_serif.ttf"));
    keepsDragged("back in the first");
    EXPECT_EQ(program->closeAndWait(), 0);
}
