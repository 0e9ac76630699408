// Driving real Win32 controls from a test in the same process, as the system would: keys and
// characters are posted to the window with the focus and go through the message loop's own
// handling (TranslateMessage, the form's keyboard cycle), mouse messages are sent to a window at
// a position in its client area, and the pump runs until nothing waits.
#pragma once

#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TControl.h"
#include "framework/Types.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win32test {

using framework::TControl;

inline HWND hwndOf(const TControl *control)
{
    return reinterpret_cast<HWND>(control->Handle());
}

// Handles every waiting message, twice over, so what the first round posted runs too.
inline void pump()
{
    framework::Application()->ProcessMessages();
    framework::Application()->ProcessMessages();
}

// Runs work with these keys held down as far as GetKeyState can tell (VK_SHIFT, VK_CONTROL,
// VK_MENU); posted key messages do not change the key state by themselves.
inline void withKeysDown(const std::vector<int> &keys, const std::function<void()> &work)
{
    BYTE before[256];
    GetKeyboardState(before);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys)
        state[key] |= 0x80;
    SetKeyboardState(state);
    work();
    SetKeyboardState(before);
}

inline LPARAM keyData(UINT virtualKey, bool up)
{
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scanCode) << 16);
    if (up)
        data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// The window with the keyboard focus, which keys and characters go to; a test fails at once when
// none has it (another program took the activation), rather than typing into nowhere.
inline HWND keyboardTarget()
{
    HWND target = GetFocus();
    if (!target)
        ADD_FAILURE() << "no window of this program has the keyboard focus";
    return target;
}

// A key pressed and released on the window with the focus.
inline void pressKey(UINT virtualKey)
{
    HWND target = keyboardTarget();
    PostMessageW(target, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
    PostMessageW(target, WM_KEYUP, virtualKey, keyData(virtualKey, true));
    pump();
}

// Characters as the keyboard's translation delivers them to the window with the focus.
inline void typeText(std::wstring_view text)
{
    for (wchar_t unit : text) {
        PostMessageW(keyboardTarget(), WM_CHAR, unit, 1);
        pump();
    }
}

inline UINT virtualKeyOf(framework::TKey key)
{
    using framework::TKey;
    switch (key) {
    case TKey::Up: return VK_UP;
    case TKey::Down: return VK_DOWN;
    case TKey::PageUp: return VK_PRIOR;
    case TKey::PageDown: return VK_NEXT;
    case TKey::Home: return VK_HOME;
    case TKey::End: return VK_END;
    case TKey::Left: return VK_LEFT;
    case TKey::Right: return VK_RIGHT;
    case TKey::Backspace: return VK_BACK;
    case TKey::Delete: return VK_DELETE;
    case TKey::Enter: return VK_RETURN;
    case TKey::Escape: return VK_ESCAPE;
    case TKey::Tab: return VK_TAB;
    case TKey::F2: return VK_F2;
    case TKey::F5: return VK_F5;
    case TKey::F10: return VK_F10;
    case TKey::Menu: return VK_APPS;
    case TKey::C: return 'C';
    case TKey::V: return 'V';
    case TKey::X: return 'X';
    case TKey::Other: break;
    }
    return 0;
}

inline std::wstring wide(std::string_view text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

inline std::string narrow(std::wstring_view text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

inline std::string textOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return narrow(text);
}

// The selected part of an edit control's text.
inline std::string selectedTextOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    return narrow(std::wstring_view(text).substr(start, end - start));
}

// Mouse messages at a point of the window's client area.
inline void mouse(HWND window, UINT message, POINT at, WPARAM buttons)
{
    SendMessageW(window, message, buttons, MAKELPARAM(at.x, at.y));
}
inline void click(HWND window, POINT at)
{
    mouse(window, WM_LBUTTONDOWN, at, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, at, 0);
    pump();
}

// A window's rectangle in its parent's client coordinates.
inline framework::TRect placeOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT *>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

inline framework::TSize clientSizeOf(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

// Gives a top-level window the outer size that makes its client area this size.
inline void setClientSize(HWND window, framework::TSize size)
{
    RECT outer;
    GetWindowRect(window, &outer);
    const framework::TSize client = clientSizeOf(window);
    const int width = (outer.right - outer.left) - client.Width + size.Width;
    const int height = (outer.bottom - outer.top) - client.Height + size.Height;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
}

// The colour of a pixel of a window as shown.
inline COLORREF pixelOf(HWND window, POINT at)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, at.x, at.y);
    ReleaseDC(window, dc);
    return color;
}

// Error boxes of the application, recorded for the life of the object.
class ErrorBoxes
{
public:
    ErrorBoxes()
    {
        framework::Application()->setErrorBoxPresenter(
            [this](const std::string &caption, const std::string &text) { boxes.emplace_back(caption, text); });
    }
    ~ErrorBoxes()
    {
        framework::Application()->setErrorBoxPresenter([](const std::string &caption, const std::string &text) {
            ADD_FAILURE() << "unexpected error box \"" << caption << "\": " << text;
        });
    }
    ErrorBoxes(const ErrorBoxes &) = delete;
    ErrorBoxes &operator=(const ErrorBoxes &) = delete;

    std::vector<std::pair<std::string, std::string>> boxes;
};

} // namespace win32test
