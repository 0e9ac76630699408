// A splitter: a window of our own with the two-way horizontal pointer. The mouse drives
// TSplitter's drag; the hatched line of a drag is drawn inverted straight onto the parent's
// window, over the panes, and inverted again to go.
#include "framework/TSplitter.h"
#include "framework/win32/ApplicationPeer.h"
#include "framework/win32/ControlPeer.h"

namespace framework::win32 {
namespace {

HBRUSH hatchBrush()
{
    static const HBRUSH brush = [] {
        const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH made = CreatePatternBrush(bits);
        DeleteObject(bits);
        return made;
    }();
    return brush;
}

class SplitterPeer : public Peer<framework::SplitterPeer>
{
public:
    explicit SplitterPeer(TSplitter &splitter)
        : Peer(splitter)
        , splitter_(splitter)
    {
        setCapturesMouse(true);
    }

    ~SplitterPeer() override { grabKeyboard(false); }

    void showDragLine(int left) override
    {
        const RECT line = lineAt(left);
        if (shown_ && EqualRect(&line, &line_))
            return;
        hideDragLine();
        line_ = line;
        invert(line_);
        shown_ = true;
    }

    void hideDragLine() override
    {
        if (!shown_)
            return;
        invert(line_);
        shown_ = false;
    }

    void grabKeyboard(bool on) override
    {
        if (ApplicationPeer *application = ApplicationPeer::instance())
            application->setKeyboardGrab(on ? this : nullptr);
    }

    bool preTranslate(MSG &message) override
    {
        if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !splitter_.isDragging())
            return false;
        splitter_.nativeEscape();
        return true;
    }

protected:
    WindowClass windowClass() const override { return {ownWindowClass(), 0, 0, L""}; }

    bool handleMessage(const Message &m, LRESULT &result) override
    {
        // Another window took the mouse (a switch to another program): the drag ends as if
        // Escape had been pressed.
        if (m.window == hwnd() && m.message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(m.lParam) != hwnd()
            && splitter_.isDragging()) {
            splitter_.nativeEscape();
            result = 0;
            return true;
        }
        return false;
    }

private:
    RECT lineAt(int left) const
    {
        const RECT own = physicalRect(splitter_.BoundsRect());
        const int x = scale(left);
        return {x, own.top, x + (own.right - own.left), own.bottom};
    }

    void invert(const RECT &line) const
    {
        HWND parent = parentWindow();
        if (!parent)
            return;
        // A cache DC without the parent's child clipping: the line crosses the panes.
        HDC dc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
        if (!dc)
            return;
        HGDIOBJ old = SelectObject(dc, hatchBrush());
        PatBlt(dc, line.left, line.top, line.right - line.left, line.bottom - line.top, PATINVERT);
        SelectObject(dc, old);
        ReleaseDC(parent, dc);
    }

    TSplitter &splitter_;
    RECT line_{};
    bool shown_ = false;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::SplitterPeer> framework::backend::createSplitterPeer(TSplitter &splitter)
{
    return std::make_unique<win32::SplitterPeer>(splitter);
}
