#include "framework/win32/FormPeer.h"

#include "framework/Events.h"
#include "framework/win32/ApplicationPeer.h"

#include <algorithm>
#include <functional>

namespace framework::win32 {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

const wchar_t *formWindowClass()
{
    static const wchar_t name[] = L"Vireldo.Form";
    static const bool registered = [] {
        const HINSTANCE module = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The program's icon in the caption bar and on the taskbar; a program without one (a
        // test) gets the system's.
        windowClass.hIcon = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                          GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.lpszClassName = name;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return name;
}

int windowDpi(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : 0;
    return dpi > 0 ? dpi : 0;
}

RECT outerRect(TSize client, int dpi, DWORD style)
{
    using AdjustFunction = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustFunction>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT rect{0, 0, MulDiv(client.Width, dpi, 96), MulDiv(client.Height, dpi, 96)};
    if (adjustForDpi)
        adjustForDpi(&rect, style, FALSE, 0, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    return rect;
}

// Every peer of the form's tree, parents first.
void forEachPeer(TControl &control, const std::function<void(NativePeer &)> &work)
{
    if (NativePeer *peer = NativePeer::of(&control))
        work(*peer);
    if (auto *parent = dynamic_cast<TWinControl *>(&control)) {
        for (TControl *child : parent->Controls())
            forEachPeer(*child, work);
    }
}

} // namespace

FormPeer::FormPeer(TForm &form)
    : Peer(form)
    , form_(form)
{
}

WindowClass FormPeer::windowClass() const
{
    return {formWindowClass(), kFormStyle, 0, wideFromSystem(form_.Caption())};
}

RECT FormPeer::windowRect() const
{
    const RECT outer = outerRect(clientSize_, dpi(), kFormStyle);
    return {0, 0, outer.right - outer.left, outer.bottom - outer.top};
}

void FormPeer::windowCreated()
{
    // The system chose the monitor; a window made at another DPI than it assumed takes its size
    // again at the monitor's.
    const int assumed = dpi();
    const int actual = windowDpi(hwnd());
    setFormDpi(actual > 0 ? actual : assumed);
    if (actual > 0 && actual != assumed) {
        const RECT rect = windowRect();
        SetWindowPos(hwnd(), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client;
    GetClientRect(hwnd(), &client);
    content_ = CreateWindowExW(0, ownWindowClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                               client.right, client.bottom, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    adopt(content_);
    layoutContent();
}

void FormPeer::setCaption(const std::string &caption)
{
    setWindowText(caption);
}

void FormPeer::setClientSize(TSize size)
{
    clientSize_ = size;
    if (!hwnd())
        return;
    const RECT rect = windowRect();
    SetWindowPos(hwnd(), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormPeer::setMinimumContentHeight(int)
{
    layoutContent();
}

void FormPeer::updateVisible()
{
    if (!form_.Visible()) {
        if (hwnd())
            ShowWindow(hwnd(), SW_HIDE);
        return;
    }
    if (!hwnd())
        createWindowTree();
    if (!hwnd())
        return;
    if (shownBefore_) {
        ShowWindow(hwnd(), SW_SHOW);
        return;
    }
    shownBefore_ = true;
    const TShowState state = form_.ShowState();
    ShowWindow(hwnd(), ApplicationPeer::showCommand(state));
    // The system may take the first show of a process from how the process was started instead
    // of from us; the form takes the state it was asked for all the same.
    const bool right = state == TShowState::Maximized ? IsZoomed(hwnd()) != FALSE
        : state == TShowState::MinimizedNoActivate    ? IsIconic(hwnd()) != FALSE
                                                      : IsWindowVisible(hwnd()) && !IsIconic(hwnd()) && !IsZoomed(hwnd());
    if (!right)
        ShowWindow(hwnd(), ApplicationPeer::showCommand(state));
}

void FormPeer::layoutContent()
{
    // A minimised window has no client area; the content keeps its size until the window is back.
    if (!hwnd() || !content_ || layingOut_ || IsIconic(hwnd()))
        return;
    layingOut_ = true;
    const int minimum = form_.MinimumContentHeight();
    const int minimumPhysical = scale(minimum);
    RECT client;
    GetClientRect(hwnd(), &client);
    const bool scrolls = client.bottom < minimumPhysical && client.bottom > 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (scrolls) {
        scroll_ = std::clamp(scroll_, 0, minimumPhysical - static_cast<int>(client.bottom));
        info.nMax = minimumPhysical - 1;
        info.nPage = static_cast<UINT>(client.bottom);
        info.nPos = scroll_;
    } else {
        scroll_ = 0;
    }
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE); // the bar comes or goes, and the width with it
    GetClientRect(hwnd(), &client);
    const int height = std::max(static_cast<int>(client.bottom), minimumPhysical);
    SetWindowPos(content_, nullptr, 0, -scroll_, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const TSize size{unscale(client.right), client.bottom < minimumPhysical ? minimum : unscale(client.bottom)};
    layingOut_ = false;
    runGuarded([&] { form_.nativeContentResized(size); });
}

void FormPeer::scrollTo(int position)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(hwnd(), SB_VERT, &info);
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, 0, last);
    if (position == scroll_)
        return;
    scroll_ = position;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
    SetWindowPos(content_, nullptr, 0, -scroll_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormPeer::onVerticalScroll(int code)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd(), SB_VERT, &info);
    const int line = scale(13);
    switch (code) {
    case SB_LINEUP: scrollTo(scroll_ - line); break;
    case SB_LINEDOWN: scrollTo(scroll_ + line); break;
    case SB_PAGEUP: scrollTo(scroll_ - static_cast<int>(info.nPage)); break;
    case SB_PAGEDOWN: scrollTo(scroll_ + static_cast<int>(info.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
    case SB_TOP: scrollTo(0); break;
    case SB_BOTTOM: scrollTo(info.nMax); break;
    default: break;
    }
}

void FormPeer::onActivate(bool active, bool minimized)
{
    if (!active) {
        // The control that had the focus gets it back when the form is active again.
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd(), focus))
            lastFocus_ = focus;
        return;
    }
    if (minimized)
        return;
    if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    form_.nativeActivated(); // the first time: the first control of the keyboard cycle
    const HWND focus = GetFocus();
    if (!focus || (focus != hwnd() && !IsChild(hwnd(), focus)))
        SetFocus(hwnd());
}

void FormPeer::onDpiChanged(int newDpi, const RECT &suggested)
{
    setFormDpi(newDpi);
    SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layoutContent();
    forEachPeer(form_, [this](NativePeer &peer) {
        if (&peer == this)
            return;
        peer.updateFont();
        peer.updateBounds();
        peer.dpiChanged();
    });
    dpiChanged();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

bool FormPeer::preTranslate(MSG &message)
{
    if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    if (!hwnd() || !(message.hwnd == hwnd() || IsChild(hwnd(), message.hwnd)))
        return false;
    NativePeer *focused = NativePeer::owningWindow(GetFocus());
    TControl *current = focused && focused != this ? &focused->control() : nullptr;
    // A link (a label or an image that takes the focus) acts on Enter and Space as on a click.
    if ((message.wParam == VK_RETURN || message.wParam == VK_SPACE) && current && current->IsLink()) {
        runGuarded([current] { current->nativeActivate(); });
        return true;
    }
    if (message.wParam != VK_TAB)
        return false;
    const bool forward = GetKeyState(VK_SHIFT) >= 0;
    if (TControl *next = form_.nextTabStop(current, forward))
        withFocusReason(TFocusReason::Tab, [next] { next->SetFocus(); });
    return true;
}

bool FormPeer::handleMessage(const Message &m, LRESULT &result)
{
    if (m.window == content_) {
        if (m.message == WM_ERASEBKGND) {
            RECT client;
            GetClientRect(content_, &client);
            FillRect(reinterpret_cast<HDC>(m.wParam), &client, backgroundBrush());
            result = 1;
            return true;
        }
        return false;
    }
    if (m.window != hwnd())
        return false;
    switch (m.message) {
    case WM_SIZE:
        result = callDefault(m);
        layoutContent();
        return true;
    case WM_VSCROLL:
        onVerticalScroll(LOWORD(m.wParam));
        result = 0;
        return true;
    case WM_MOUSEWHEEL: {
        RECT client;
        GetClientRect(hwnd(), &client);
        if (client.bottom >= scale(form_.MinimumContentHeight()))
            return false;
        wheelDelta_ += GET_WHEEL_DELTA_WPARAM(m.wParam);
        const int steps = wheelDelta_ / WHEEL_DELTA;
        wheelDelta_ %= WHEEL_DELTA;
        scrollTo(scroll_ - steps * 3 * scale(13));
        result = 0;
        return true;
    }
    case WM_ACTIVATE:
        onActivate(LOWORD(m.wParam) != WA_INACTIVE, HIWORD(m.wParam) != 0);
        result = 0;
        return true;
    case WM_CLOSE:
        // Closing the main form ends the loop at once, with no question; the window goes when
        // the program destroys the form. Any other form only hides.
        if (ApplicationPeer *application = ApplicationPeer::instance(); application && application->mainForm() == &form_)
            application->requestQuit();
        else
            form_.setVisible(false);
        result = 0;
        return true;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(m.wParam), *reinterpret_cast<const RECT *>(m.lParam));
        result = 0;
        return true;
    default:
        return false;
    }
}

} // namespace framework::win32

std::unique_ptr<framework::FormPeer> framework::backend::createFormPeer(TForm &form)
{
    return std::make_unique<win32::FormPeer>(form);
}
