// The Win32 side that every peer of this backend shares. A peer shows its control (Peers.h)
// with one native window: a system control (EDIT, COMBOBOX, STATIC, SysTreeView32, ...) or a
// window of our own class (ownWindowClass()) that the peer paints itself.
//
// How to write a peer on this base:
//
//   class MyTreePeer : public Peer<framework::ShellTreePeer> {
//   public:
//       explicit MyTreePeer(TShellTreeView &tree) : Peer(tree), tree_(tree) {}
//   protected:
//       WindowClass windowClass() const override { return {WC_TREEVIEWW, TVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE}; }
//       void windowCreated() override { /* take over what the control holds: items, state */ }
//       bool handleMessage(const Message &m, LRESULT &result) override;          // the window's own messages
//       bool reflectedNotify(NMHDR &header, LRESULT &result) override;           // its WM_NOTIFY
//   };
//   std::unique_ptr<framework::ShellTreePeer> framework::backend::createShellTreePeer(TShellTreeView &t)
//   { return std::make_unique<MyTreePeer>(t); }
//
// Lifetime of the window. A peer is made in its control's constructor and makes no window then.
// The windows come into being when the form is first shown (the form peer's setVisible(true)),
// or, for a control made later, when it is attached to a parent that has its window (it then hears
// handleCreated() from the message loop, after its constructor): parents before children, each in
// the order its parent made them (a later sibling lies above an earlier one). Each peer then takes its state from its control (bounds, visibility, colour, font, tab
// stop, accessible name) and windowCreated() lets it take over the rest. When the whole tree of
// windows exists, every control hears handleCreated() once, parents first. Until its window
// exists a peer keeps nothing the control does not hold already: what the framework sets is read
// back from the control when the window is made, so setters may simply return while there is no
// window (hwnd() is null). The window goes with the peer (the peer's destructor), or earlier with
// its parent's window; hwnd() is null from then on.
//
// Coordinates. The framework's sizes are pixels at 96 DPI ("logical"); windows are placed in
// physical pixels at the form's DPI (per-monitor aware). scale()/unscale() and physicalRect()/
// logicalPoint() convert. dpiChanged() tells a peer that the DPI changed; bounds and fonts are
// applied again by the base first.
//
// Messages. Every window of a peer, its own and those it adopted (adopt(): a native control's
// inner windows, such as a combo box's edit field), is subclassed (SetWindowSubclass), and each
// message goes to handleMessage() first. Return true with a result to answer it yourself; return
// false for the base's handling: the pointer (the control's cursor, the busy pointer), the mouse
// reported to the control (nativeMouseDown/Up/DoubleClick/Move in logical coordinates, after the
// native control has handled the message), WM_COMMAND/WM_NOTIFY/WM_CTLCOLOR* from a child window
// reflected to that child's peer (reflectedCommand/reflectedNotify/reflectedCtlColor), and then
// the native default (callDefault()). To act after the native control, call callDefault() inside
// handleMessage() and return true with its result. No exception leaves a window procedure: one
// raised in a hook goes to the application's error box (TApplication::handleCurrentException).
//
// Keyboard. The message loop offers every key and character message to the peer that owns the
// window it is for (or the nearest ancestor with a peer), then to that peer's ancestors, through
// preTranslate(), before it is translated and dispatched; true swallows it. The form uses this
// for Tab and Shift+Tab (TForm::nextTabStop), so a control never needs to.
//
// Focus. focusReason() tells, inside WM_SETFOCUS, why the focus came: a mouse button pressed on
// one of our windows, the form's keyboard cycle, or anything else.
//
// Threads. Everything here runs on the GUI thread. postTask() is the one thing any thread may
// call: the task runs on the GUI thread from the message loop or pump, and not at all if the peer
// has gone by then.
#pragma once

#include "framework/Lifetime.h"
#include "framework/Peers.h"
#include "framework/TControl.h"
#include "framework/win32/Text.h"
#include "framework/win32/ValueTypes.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework::win32 {

// One window message as a peer sees it: the window it went to (the peer's own, or one it adopted)
// and its parameters.
struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What a peer's window is made of. The base adds WS_CHILD, WS_CLIPSIBLINGS, WS_VISIBLE (when the
// control is visible) and WS_TABSTOP (when it is a tab stop) for a child window.
struct WindowClass {
    const wchar_t *className = nullptr; // a system class, or ownWindowClass()
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring text;
};

// Our own window class: double clicks, the arrow pointer, no background brush (the base fills the
// background with the control's colour on WM_ERASEBKGND) and DefWindowProc as its procedure.
const wchar_t *ownWindowClass();

class NativePeer
{
public:
    explicit NativePeer(TControl &control);
    virtual ~NativePeer();
    NativePeer(const NativePeer &) = delete;
    NativePeer &operator=(const NativePeer &) = delete;

    TControl &control() const { return control_; }
    // The peer's window; null before it is made and after it is gone.
    HWND hwnd() const { return hwnd_; }
    bool hasWindow() const { return hwnd_ != nullptr; }

    // The peer of one of our windows, own or adopted; null for any other window.
    static NativePeer *fromWindow(HWND window);
    // The peer of the window or of its nearest ancestor that has one; null when none has.
    static NativePeer *owningWindow(HWND window);
    // A control's peer on this backend; null when it has none.
    static NativePeer *of(const TControl *control);

    NativePeer *parentPeer() const;
    // The window this peer's window lives in (its parent's container); null for a form.
    HWND parentWindow() const;
    // The window the children's windows live in: the peer's own, unless it says otherwise (the
    // form's scrolled content area).
    virtual HWND containerWindow() const { return hwnd_; }

    // Makes this peer's window and those of all controls below it, then tells each control that
    // its window exists (see above). Does nothing for a window that exists already, and needs
    // the parent's window (a form needs none).
    void createWindowTree();

    // The DPI the control's windows are shown at: the form's window's, or the system's before it
    // exists.
    int dpi() const;
    int scale(int logical) const { return MulDiv(logical, dpi(), 96); }
    int unscale(int physical) const;
    // The physical rectangle of logical bounds; neighbours stay neighbours, without gaps.
    RECT physicalRect(const TRect &bounds) const;
    // The position of a mouse message (its lParam) in logical coordinates.
    TPoint logicalPoint(LPARAM lParam) const;

    // The control's font at the current DPI, and its colours as GDI wants them.
    HFONT font() const { return fontOf(control_.Font(), dpi()); }
    COLORREF backgroundColor() const { return colorRef(control_.Color()); }
    HBRUSH backgroundBrush() const { return brushOf(control_.Color()); }
    COLORREF textColor() const { return colorRef(control_.Font().Color); }

    // Window text in the system's 8-bit text.
    void setWindowText(const std::string &text);
    std::string windowTextOf(HWND window) const { return systemFromWide(windowText(window)); }

    // Why the focus is coming (valid inside WM_SETFOCUS).
    static TFocusReason focusReason();
    // Whether a native control is handling a mouse button press on one of our windows now (its
    // own mouse loop may be running, taking messages from the queue).
    static bool handlingPress();
    // Runs work with focusReason() answering reason (the form's keyboard cycle uses Tab).
    static void withFocusReason(TFocusReason reason, const std::function<void()> &work);

    // Any thread: runs task on the GUI thread, unless this peer has gone by then.
    void postTask(std::function<void()> task);

    // The state every peer maps, taken from the control. The Peer<> template below calls these
    // from the ControlPeer setters; a peer overrides one to show the state its own way.
    virtual void updateBounds();
    virtual void updateVisible();
    virtual void updateColor();
    virtual void updateFont();
    virtual void updateTabStop();
    virtual void updateAccessibleName(); // and the description
    // Gives window the control's accessible name and description (a window of the control's own,
    // such as a combo box's edit field, that takes the focus in its place).
    void annotateAccessibleName(HWND window) const;
    virtual bool hasFocus() const;
    virtual void takeFocus();

    // For the message loop: offers a key or character message (see above); true swallows it.
    virtual bool preTranslate(MSG &message);
    // For the DPI handling: the form's DPI is now newDpi (the base has applied it already).
    virtual void dpiChanged() {}
    // For the reflection: the window's messages, and those reflected from its parent.
    LRESULT dispatch(const Message &m) noexcept;

protected:
    virtual WindowClass windowClass() const = 0;
    // The window exists and has the common state; take over the rest from the control.
    virtual void windowCreated() {}
    // The physical rectangle of the window in its parent's container (default: the bounds).
    virtual RECT windowRect() const { return physicalRect(control_.BoundsRect()); }

    // See above. The default answers nothing.
    virtual bool handleMessage(const Message &m, LRESULT &result);
    // A WM_COMMAND notification the window sent its parent (code: its HIWORD(wParam)).
    virtual bool reflectedCommand(UINT code, LRESULT &result);
    // A WM_NOTIFY the window sent its parent.
    virtual bool reflectedNotify(NMHDR &header, LRESULT &result);
    // A WM_CTLCOLOR* the window (or a window it adopted) sent its parent. The default sets the
    // control's text and background colour and answers the control's brush.
    virtual HBRUSH reflectedCtlColor(UINT message, HDC dc, HWND window);

    // The native handling of the message (the subclassed window's own procedure).
    LRESULT callDefault(const Message &m);
    // Subclasses another window into this peer (its messages come to handleMessage too); it is
    // released when that window is destroyed.
    void adopt(HWND window);
    // Whether the window keeps the mouse while a button is held, so the release reaches it even
    // off the window (native controls that capture it themselves answer false).
    void setCapturesMouse(bool on) { capturesMouse_ = on; }

    // The form's DPI, kept by the form's peer.
    void setFormDpi(int dpi) { formDpi_ = dpi; }

private:
    friend LRESULT CALLBACK subclassProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void makeWindow();
    void makeWindowTree(bool notifyLater);
    void notifyCreated();
    LRESULT commonMessage(const Message &m);
    bool reportMouse(const Message &m);
    void windowDestroyed(HWND window);

    TControl &control_;
    HWND hwnd_ = nullptr;
    std::vector<HWND> adopted_;
    bool capturesMouse_ = false;
    bool ownClass_ = false;
    int formDpi_ = 0; // the form's peer only
    Lifetime lifetime_; // tasks posted for this peer run only while it lives
};

// The ControlPeer part of a peer, on the base above: derive a peer from Peer<TheInterface>.
template <typename Interface>
class Peer : public Interface, public NativePeer
{
public:
    explicit Peer(TControl &control)
        : NativePeer(control)
    {
    }

    bool handleAllocated() const override { return hasWindow(); }
    std::uintptr_t nativeHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd()); }
    void setBounds(const TRect &) override { updateBounds(); }
    void setVisible(bool) override { updateVisible(); }
    void setColor(TColor) override { updateColor(); }
    void setFont(const TFont &) override { updateFont(); }
    void setCursor(TCursor) override {} // read on every WM_SETCURSOR
    void setAccessibleName(const std::string &) override { updateAccessibleName(); }
    void setAccessibleDescription(const std::string &) override { updateAccessibleName(); }
    // Enter and Space reach a link through the form's keyboard handling (FormPeer); the label and
    // the image draw its focus mark.
    void setLink(bool) override
    {
        if (hwnd())
            InvalidateRect(hwnd(), nullptr, TRUE);
    }
    void setTabStop(bool) override { updateTabStop(); }
    bool focused() const override { return hasFocus(); }
    void setFocus() override { takeFocus(); }
};

} // namespace framework::win32
