// The general rows of the scenario table on the real vireldo.exe: the top bar at 144 DPI.
#include "ExpectedPathBox.h"
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

RECT rectIn(HWND window, HWND parent)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

int heightOf(const RECT &rect)
{
    return rect.bottom - rect.top;
}

// The DPI every program started in this prefix takes, set for a test and put back after it,
// whatever the test's outcome: the other tests share the prefix.
class SystemDpi
{
public:
    explicit SystemDpi(DWORD dpi)
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key_, nullptr)
            != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = sizeof before_;
        DWORD type = 0;
        had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE *>(&before_), &size) == ERROR_SUCCESS
            && type == REG_DWORD;
        set_ = RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&dpi), sizeof dpi) == ERROR_SUCCESS;
    }
    ~SystemDpi()
    {
        if (!key_)
            return;
        if (had_)
            RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&before_), sizeof before_);
        else
            RegDeleteValueW(key_, L"LogPixels");
        RegCloseKey(key_);
    }
    SystemDpi(const SystemDpi &) = delete;
    SystemDpi &operator=(const SystemDpi &) = delete;

    bool set() const { return set_; }

private:
    HKEY key_ = nullptr;
    DWORD before_ = 0;
    bool had_ = false;
    bool set_ = false;
};

} // namespace

// At 144 DPI the selector is as high as the path box beside it, both half again as high as at
// 96 DPI, and the value label below them shows its whole text.
VIRELDO_SCENARIO_TEST(RealProgramDpi, top_bar_scales_alike_at_144_dpi)
{
    const SystemDpi dpi(144);
    ASSERT_TRUE(dpi.set());
    testsupport::WinTempFolder folder;
    RunningProgram program(testsupport::widen(folder.root()));
    ASSERT_NE(program.window(), nullptr);
    const ProgramControls controls(program);
    ASSERT_TRUE(controls.complete());
    ASSERT_TRUE(controls.valueLabelReads(L"$30 / 48"));
    const HWND bar = GetParent(controls.selector);
    const RECT selector = rectIn(controls.selector, bar);
    const RECT pathBox = rectIn(controls.pathBox, bar);
    const RECT label = rectIn(controls.valueLabel, bar);
    // 21 pixels at 96 DPI; placed at 4 and 25, so 6 and 38 (37.5 rounded) here.
    EXPECT_EQ(heightOf(pathBox), 32) << "the DPI took effect";
    EXPECT_NEAR(heightOf(selector), heightOf(pathBox), 1);
    EXPECT_EQ(selector.top, pathBox.top);
    EXPECT_EQ(selector.right - selector.left, 338) << "225 at 96 DPI";

    // The label's text in the window font at 144 DPI fits its window, and the window lies inside
    // the bar, clear of the selector.
    RECT bounds{};
    GetClientRect(bar, &bounds);
    EXPECT_GE(label.top, selector.bottom);
    EXPECT_LE(label.bottom, bounds.bottom);
    const HFONT font = CreateFontW(-MulDiv(11, 144, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    const std::wstring text = e2e::textOf(controls.valueLabel);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    EXPECT_GE(label.right - label.left, extent.cx);
    EXPECT_GE(heightOf(label), metrics.tmHeight);
    EXPECT_EQ(program.closeAndWait(), 0);
}
