#include "framework/win32/ControlPeer.h"

#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/win32/ApplicationPeer.h"
#include "framework/win32/Link.h"

#include <initguid.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>

namespace framework::win32 {
namespace {

const wchar_t kPeerProperty[] = L"Vireldo.Peer";
constexpr UINT_PTR kSubclassId = 0x5649; // any number; one subclass of ours per window

// Inside the default handling of a button press on one of our windows: a focus change now
// comes from the mouse.
int pressing = 0;
std::optional<TFocusReason> forcedReason;
// Windows are being destroyed with their peers: no hook runs, so nothing reaches controls and
// handlers that are on their way out.
int tearingDown = 0;

bool isButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN
        || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

int systemDpi()
{
    using GetDpiForSystemFunction = UINT(WINAPI *)();
    static const auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFunction>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (getDpiForSystem)
        return static_cast<int>(getDpiForSystem());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    return reinterpret_cast<NativePeer *>(data)->dispatch({window, message, wParam, lParam});
}

const wchar_t *ownWindowClass()
{
    static const wchar_t name[] = L"Vireldo.Window";
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = name;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return name;
}

NativePeer::NativePeer(TControl &control)
    : control_(control)
{
}

NativePeer::~NativePeer()
{
    if (!hwnd_)
        return;
    ++tearingDown;
    DestroyWindow(hwnd_); // and the windows inside it; each peer hears WM_NCDESTROY
    --tearingDown;
}

NativePeer *NativePeer::fromWindow(HWND window)
{
    return window ? static_cast<NativePeer *>(GetPropW(window, kPeerProperty)) : nullptr;
}

NativePeer *NativePeer::owningWindow(HWND window)
{
    for (; window; window = GetAncestor(window, GA_PARENT)) {
        if (NativePeer *peer = fromWindow(window))
            return peer;
    }
    return nullptr;
}

NativePeer *NativePeer::of(const TControl *control)
{
    return control ? dynamic_cast<NativePeer *>(control->peer()) : nullptr;
}

NativePeer *NativePeer::parentPeer() const
{
    return of(control_.Parent());
}

HWND NativePeer::parentWindow() const
{
    const NativePeer *parent = parentPeer();
    return parent ? parent->containerWindow() : nullptr;
}

void NativePeer::createWindowTree()
{
    makeWindowTree(false);
}

void NativePeer::makeWindowTree(bool notifyLater)
{
    if (hwnd_ || (control_.Parent() && !parentWindow()))
        return;
    std::vector<NativePeer *> made;
    const std::function<void(NativePeer &)> make = [&](NativePeer &peer) {
        if (!peer.hwnd_) {
            peer.makeWindow();
            if (!peer.hwnd_)
                return;
            made.push_back(&peer);
        }
        if (auto *parent = dynamic_cast<TWinControl *>(&peer.control_)) {
            for (TControl *child : parent->Controls()) {
                if (NativePeer *childPeer = of(child))
                    make(*childPeer);
            }
        }
    };
    make(*this);
    // Every window exists before the first control hears of its own: a handler that runs now
    // (a panel's OnResize) finds its neighbours' windows too.
    std::vector<Lifetime::Token> alive;
    for (NativePeer *peer : made)
        alive.push_back(peer->lifetime_.token());
    const auto notify = [made, alive] {
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (alive[i].alive())
                made[i]->notifyCreated();
        }
    };
    // A control made after its parent's window is still in its constructor: it hears of its
    // window from the message loop, once it is all there.
    if (notifyLater)
        postTask(notify);
    else
        notify();
}

void NativePeer::notifyCreated()
{
    runGuarded([this] { control_.handleCreated(); });
}

void NativePeer::makeWindow()
{
    const WindowClass description = windowClass();
    DWORD style = description.style;
    const bool child = control_.Parent() != nullptr;
    const RECT rect = windowRect();
    int x = rect.left;
    int y = rect.top;
    HWND parent = nullptr;
    if (child) {
        parent = parentWindow();
        style |= WS_CHILD | WS_CLIPSIBLINGS;
        if (control_.Visible())
            style |= WS_VISIBLE;
        if (control_.TabStop())
            style |= WS_TABSTOP;
    } else {
        x = y = CW_USEDEFAULT; // the system places a new top-level window
    }
    HWND window = CreateWindowExW(description.exStyle, description.className, description.text.c_str(), style, x, y,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return;
    hwnd_ = window;
    ownClass_ = description.className == ownWindowClass();
    SetPropW(hwnd_, kPeerProperty, this);
    SetWindowSubclass(hwnd_, subclassProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    if (child)
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    if (!control_.AccessibleName().empty() || !control_.AccessibleDescription().empty())
        updateAccessibleName();
    windowCreated();
}

void NativePeer::adopt(HWND window)
{
    if (!window || std::find(adopted_.begin(), adopted_.end(), window) != adopted_.end())
        return;
    adopted_.push_back(window);
    SetPropW(window, kPeerProperty, this);
    SetWindowSubclass(window, subclassProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void NativePeer::windowDestroyed(HWND window)
{
    RemoveWindowSubclass(window, subclassProcedure, kSubclassId);
    RemovePropW(window, kPeerProperty);
    if (window == hwnd_) {
        hwnd_ = nullptr;
        adopted_.clear();
    } else {
        adopted_.erase(std::remove(adopted_.begin(), adopted_.end(), window), adopted_.end());
    }
}

int NativePeer::dpi() const
{
    const TControl *top = &control_;
    while (top->Parent())
        top = top->Parent();
    const NativePeer *form = of(top);
    return form && form->formDpi_ > 0 ? form->formDpi_ : systemDpi();
}

int NativePeer::unscale(int physical) const
{
    return MulDiv(physical, 96, dpi());
}

RECT NativePeer::physicalRect(const TRect &bounds) const
{
    const int left = scale(bounds.Left);
    const int top = scale(bounds.Top);
    int right = scale(bounds.Right());
    int bottom = scale(bounds.Bottom());
    // At a scale that is no whole number, rounding can leave a pixel's gap (or overlap) at the
    // parent's right or bottom edge; a control no farther from that edge than from the opposite
    // one keeps its distance to it instead, so aligned controls fill their parent exactly.
    const TControl *parent = control_.Parent();
    const HWND container = parentWindow();
    RECT client;
    if (parent && container && dpi() != 96 && GetClientRect(container, &client)) {
        const int fromRight = parent->Width() - bounds.Right();
        if (fromRight >= 0 && fromRight <= bounds.Left)
            right = client.right - scale(fromRight);
        const int fromBottom = parent->Height() - bounds.Bottom();
        if (fromBottom >= 0 && fromBottom <= bounds.Top)
            bottom = client.bottom - scale(fromBottom);
    }
    return {left, top, std::max(left, right), std::max(top, bottom)};
}

TPoint NativePeer::logicalPoint(LPARAM lParam) const
{
    return {unscale(GET_X_LPARAM(lParam)), unscale(GET_Y_LPARAM(lParam))};
}

void NativePeer::setWindowText(const std::string &text)
{
    if (hwnd_)
        SetWindowTextW(hwnd_, wideFromSystem(text).c_str());
}

TFocusReason NativePeer::focusReason()
{
    if (forcedReason)
        return *forcedReason;
    return pressing > 0 ? TFocusReason::Mouse : TFocusReason::Other;
}

bool NativePeer::handlingPress()
{
    return pressing > 0;
}

void NativePeer::withFocusReason(TFocusReason reason, const std::function<void()> &work)
{
    const std::optional<TFocusReason> before = forcedReason;
    forcedReason = reason;
    try {
        work();
    } catch (...) {
        forcedReason = before;
        throw;
    }
    forcedReason = before;
}

void NativePeer::postTask(std::function<void()> task)
{
    TApplication *application = TApplication::instance();
    if (!application)
        return;
    application->post([alive = lifetime_.token(), task = std::move(task)] {
        if (alive.alive())
            task();
    });
}

void NativePeer::updateBounds()
{
    if (!hwnd_)
        return;
    const RECT rect = windowRect();
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativePeer::updateVisible()
{
    if (!hwnd_) {
        // A control made after its parent's window: its window comes now.
        if (control_.Parent() && parentWindow())
            makeWindowTree(true);
        return;
    }
    if (control_.Visible()) {
        ShowWindow(hwnd_, SW_SHOWNA);
        return;
    }
    const bool hadFocus = hasFocus();
    ShowWindow(hwnd_, SW_HIDE);
    if (!hadFocus)
        return;
    // The focus may not stay on a hidden window: it goes to the first control of the keyboard
    // cycle, or to the form.
    if (TForm *form = control_.form()) {
        if (TControl *next = form->nextTabStop(nullptr, true))
            next->SetFocus();
        else if (NativePeer *formPeer = of(form); formPeer && formPeer->hwnd_)
            SetFocus(formPeer->hwnd_);
    }
}

void NativePeer::updateColor()
{
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void NativePeer::updateFont()
{
    if (hwnd_)
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), TRUE);
}

void NativePeer::updateTabStop()
{
    if (!hwnd_)
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    const LONG_PTR wanted = control_.TabStop() ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP));
    if (wanted != style)
        SetWindowLongPtrW(hwnd_, GWL_STYLE, wanted);
}

void NativePeer::updateAccessibleName()
{
    annotateAccessibleName(hwnd_);
}

void NativePeer::annotateAccessibleName(HWND window) const
{
    if (!window)
        return;
    // Assistive technology asks the window for its name; the system's annotation service answers
    // with ours instead of the one it would guess from the window's text or a neighbouring label.
    IAccPropServices *services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&services)))
        || !services)
        return;
    const auto annotate = [&](const MSAAPROPID &property, const std::string &text) {
        const std::wstring wide = wideFromSystem(text);
        if (wide.empty())
            services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
        else
            services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, wide.c_str());
    };
    annotate(PROPID_ACC_NAME, control_.AccessibleName());
    annotate(PROPID_ACC_DESCRIPTION, control_.AccessibleDescription());
    services->Release();
}

bool NativePeer::hasFocus() const
{
    const HWND focus = GetFocus();
    return hwnd_ && focus && (focus == hwnd_ || IsChild(hwnd_, focus));
}

void NativePeer::takeFocus()
{
    if (hwnd_)
        SetFocus(hwnd_);
}

bool NativePeer::preTranslate(MSG &)
{
    return false;
}

bool NativePeer::handleMessage(const Message &, LRESULT &)
{
    return false;
}

bool NativePeer::reflectedCommand(UINT, LRESULT &)
{
    return false;
}

bool NativePeer::reflectedNotify(NMHDR &, LRESULT &)
{
    return false;
}

HBRUSH NativePeer::reflectedCtlColor(UINT, HDC dc, HWND)
{
    SetTextColor(dc, textColor());
    SetBkColor(dc, backgroundColor());
    return backgroundBrush();
}

LRESULT NativePeer::callDefault(const Message &m)
{
    return DefSubclassProc(m.window, m.message, m.wParam, m.lParam);
}

LRESULT NativePeer::dispatch(const Message &m) noexcept
{
    if (m.message == WM_NCDESTROY) {
        const LRESULT result = DefSubclassProc(m.window, m.message, m.wParam, m.lParam);
        windowDestroyed(m.window);
        return result;
    }
    if (tearingDown > 0)
        return DefSubclassProc(m.window, m.message, m.wParam, m.lParam);
    const bool press = isButtonDown(m.message);
    if (press)
        ++pressing;
    LRESULT result = 0;
    try {
        if (!handleMessage(m, result))
            result = commonMessage(m);
    } catch (...) {
        if (TApplication *application = TApplication::instance())
            application->handleCurrentException();
    }
    if (press && --pressing == 0) {
        if (ApplicationPeer *application = ApplicationPeer::instance())
            application->pressHandled();
    }
    return result;
}

LRESULT NativePeer::commonMessage(const Message &m)
{
    if (m.message == linkActivationMessage() && m.window == hwnd_) {
        control_.nativeActivate();
        return 0;
    }
    switch (m.message) {
    case WM_SETCURSOR: {
        const ApplicationPeer *application = ApplicationPeer::instance();
        if (application && application->busy()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        if (reinterpret_cast<HWND>(m.wParam) == m.window && LOWORD(m.lParam) == HTCLIENT && m.window == hwnd_) {
            if (HCURSOR cursor = cursorOf(control_.Cursor())) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        break;
    }
    case WM_COMMAND:
        if (m.lParam) {
            NativePeer *source = fromWindow(reinterpret_cast<HWND>(m.lParam));
            LRESULT result = 0;
            if (source && source != this && source->reflectedCommand(HIWORD(m.wParam), result))
                return result;
        }
        break;
    case WM_NOTIFY: {
        auto *header = reinterpret_cast<NMHDR *>(m.lParam);
        NativePeer *source = header ? fromWindow(header->hwndFrom) : nullptr;
        LRESULT result = 0;
        if (source && source != this && source->reflectedNotify(*header, result))
            return result;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
        const auto child = reinterpret_cast<HWND>(m.lParam);
        NativePeer *source = fromWindow(child);
        if (source && source != this) {
            if (HBRUSH brush = source->reflectedCtlColor(m.message, reinterpret_cast<HDC>(m.wParam), child))
                return reinterpret_cast<LRESULT>(brush);
        }
        break;
    }
    case WM_GETOBJECT:
        // A link tells assistive technology that it is one, with an action that follows it.
        if (m.window == hwnd_ && control_.IsLink()
            && static_cast<LONG>(static_cast<DWORD>(m.lParam)) == static_cast<LONG>(OBJID_CLIENT)) {
            if (const LRESULT answer = linkAccessibleObject(hwnd_, m.wParam))
                return answer;
        }
        break;
    case WM_ERASEBKGND:
        if (m.window == hwnd_ && ownClass_) {
            RECT client;
            GetClientRect(m.window, &client);
            FillRect(reinterpret_cast<HDC>(m.wParam), &client, backgroundBrush());
            return 1;
        }
        break;
    default:
        if (m.window == hwnd_ && m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONDBLCLK && m.message != WM_MOUSEWHEEL) {
            LRESULT result = callDefault(m);
            reportMouse(m);
            return result;
        }
        break;
    }
    return callDefault(m);
}

bool NativePeer::reportMouse(const Message &m)
{
    const TPoint at = logicalPoint(m.lParam);
    const auto buttonOf = [](UINT message) {
        switch (message) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: return TMouseButton::mbMiddle;
        default: return TMouseButton::mbLeft;
        }
    };
    switch (m.message) {
    case WM_MOUSEMOVE:
        control_.nativeMouseMove(at);
        return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (capturesMouse_ && hwnd_)
            SetCapture(hwnd_);
        control_.nativeMouseDown(buttonOf(m.message), at);
        return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (capturesMouse_ && hwnd_)
            SetCapture(hwnd_);
        control_.nativeDoubleClick(buttonOf(m.message), at);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // The control hears of the release before the capture goes: losing the capture ends
        // what the press began (a splitter's drag) as a cancel.
        const HWND window = hwnd_;
        control_.nativeMouseUp(buttonOf(m.message), at);
        if (capturesMouse_ && window && GetCapture() == window && !(m.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ReleaseCapture();
        return true;
    }
    default:
        return false;
    }
}

} // namespace framework::win32
