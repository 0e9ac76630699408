// The general rows of the scenario table on the real vireldo.exe: choosing with the arrow and page
// keys, the footer's links under the mouse, the ways a user closes the window, and the top bar at
// 144 DPI.
#include "ExpectedPathBox.h"
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring valueLabelText(int csidl)
{
    wchar_t text[32] = {};
    std::swprintf(text, 32, L"$%.2X / %d", csidl, csidl);
    return text;
}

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

// The logo: the footer's one window of the program's own class, beside the web address.
HWND logoOf(const RunningProgram &program, HWND webAddress)
{
    for (HWND window : program.children(L"Vireldo.Window")) {
        if (GetParent(window) == GetParent(webAddress))
            return window;
    }
    return nullptr;
}

void sendKeys(std::vector<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> inputs;
    for (const auto &[key, down] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A point of the caption's close button in screen coordinates, found as the system answers hit
// tests along the caption from the right; {-1, -1} when there is none.
POINT closeButtonOf(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    for (int y = outer.top + 2; y < outer.top + 40; y += 2) {
        for (int x = outer.right - 2; x > outer.right - 80; x -= 2) {
            if (e2e::send(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return {x - 3, y + 3}; // inside it, away from its top right corner
        }
    }
    return {-1, -1};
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

// From the first entry, where the program starts with the focus in the selector's field, the keys
// a user presses there: each choice moves the value label, the path box and the browsing area with
// it; Home and End stay in the text. (The entries stay clear of CSIDL_PRINTERS, to which Wine
// answers a path of the shell's "::{...}" names that no folder has.)
VIRELDO_SCENARIO(choose_by_arrow_keys)
{
    ASSERT_EQ(program->focus(), field);
    const struct {
        UINT key;
        const wchar_t *entry;
        int csidl;
    } steps[] = {
        {VK_DOWN, L"CSIDL_ALTSTARTUP", CSIDL_ALTSTARTUP},
        {VK_DOWN, L"CSIDL_APPDATA", CSIDL_APPDATA},
        {VK_DOWN, L"CSIDL_BITBUCKET", CSIDL_BITBUCKET}, // no path: the browsing area hides
        {VK_UP, L"CSIDL_APPDATA", CSIDL_APPDATA},
        {VK_HOME, L"CSIDL_APPDATA", CSIDL_APPDATA}, // the caret's keys: no other entry
        {VK_END, L"CSIDL_APPDATA", CSIDL_APPDATA},
        // A page is the dropped list's eight entries less one, here from where Home and End left it.
        {VK_NEXT, L"CSIDL_COMMON_FAVORITES", CSIDL_COMMON_FAVORITES},
        {VK_NEXT, L"CSIDL_DESKTOP", CSIDL_DESKTOP},
        {VK_PRIOR, L"CSIDL_COMMON_FAVORITES", CSIDL_COMMON_FAVORITES},
        {VK_PRIOR, L"CSIDL_APPDATA", CSIDL_APPDATA},
        {VK_PRIOR, L"CSIDL_ADMINTOOLS", CSIDL_ADMINTOOLS}, // short of a page: the first entry
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testsupport::narrow(step.entry));
        e2e::postKey(field, step.key);
        // Each choice runs its handler to its end before the next key comes, as a user waits for
        // the panes; the keys that choose nothing are followed by one that does.
        ASSERT_TRUE(valueLabelReads(valueLabelText(step.csidl))) << testsupport::narrow(e2e::textOf(valueLabel));
        EXPECT_EQ(e2e::textOf(field), step.entry);
        const std::wstring path = apptest::expectedPathBoxText(step.csidl);
        EXPECT_EQ(e2e::textOf(pathBox), path);
        EXPECT_EQ(IsWindowVisible(browsingArea) != FALSE, !path.empty());
    }
    EXPECT_EQ(program->closeAndWait(), 0);
}

// A click on the logo and one on the web address each start the command interpreter, hidden,
// with the web site; the program goes on.
VIRELDO_SCENARIO(footer_links_by_mouse)
{
    const HWND logo = logoOf(*program, webAddress);
    ASSERT_NE(logo, nullptr);
    const std::string opened = std::string("cmd /C start ") + buildsettings::WebAddress + "|show=0";
    const std::wstring log = testsupport::widen(folder.path("cmd.log"));
    // The clicks go where the pointer is only once the window is in front.
    SetForegroundWindow(program->window());
    ASSERT_TRUE(RunningProgram::waitFor([&] { return GetForegroundWindow() == program->window(); }));
    e2e::clickAt(logo, {20, 16});
    EXPECT_EQ(e2e::fakeCommandLines(log, 1), std::vector<std::string>{opened}) << "the logo";
    e2e::clickAt(webAddress, {4, 4});
    EXPECT_EQ(e2e::fakeCommandLines(log, 2), (std::vector<std::string>{opened, opened})) << "and the web address";
    typeIntoSelector(L"CSIDL_PE");
    EXPECT_TRUE(valueLabelReads(L"$05 / 5")) << "the window still answers";
    EXPECT_EQ(program->closeAndWait(), 0);
}

// The close button of the caption, Alt+F4 and the system menu's Close each end the program at
// once, with exit code 0.
VIRELDO_SCENARIO_TEST(RealProgramClose, closing_ends_with_exit_code_0)
{
    enum class Way { CloseButton, AltF4, SystemMenu };
    for (const Way way : {Way::CloseButton, Way::AltF4, Way::SystemMenu}) {
        SCOPED_TRACE(static_cast<int>(way));
        testsupport::WinTempFolder folder;
        RunningProgram program(testsupport::widen(folder.root()));
        ASSERT_NE(program.window(), nullptr);
        SetForegroundWindow(program.window());
        ASSERT_TRUE(RunningProgram::waitFor([&] { return GetForegroundWindow() == program.window(); }));
        switch (way) {
        case Way::CloseButton: {
            POINT at = closeButtonOf(program.window());
            ASSERT_NE(at.x, -1) << "the caption has a close button";
            ScreenToClient(program.window(), &at);
            e2e::clickAt(program.window(), at);
            break;
        }
        case Way::AltF4:
            sendKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
            break;
        case Way::SystemMenu:
            PostMessageW(program.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        ASSERT_EQ(WaitForSingleObject(program.process(), 20000), WAIT_OBJECT_0) << "the program ends";
        DWORD code = 1;
        GetExitCodeProcess(program.process(), &code);
        EXPECT_EQ(code, 0u);
    }
}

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
