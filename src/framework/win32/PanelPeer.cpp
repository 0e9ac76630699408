// A panel: a window of our own that fills itself with its colour, draws its raised edge (light on
// the top and left, dark on the bottom and right, one pixel at 96 DPI) and its caption centred
// under the children.
#include "framework/TPanel.h"
#include "framework/win32/ControlPeer.h"

namespace framework::win32 {
namespace {

class PanelPeer : public Peer<framework::PanelPeer>
{
public:
    explicit PanelPeer(TPanel &panel)
        : Peer(panel)
        , panel_(panel)
    {
        setCapturesMouse(true);
    }

    void setCaption(const std::string &) override
    {
        if (hwnd())
            InvalidateRect(hwnd(), nullptr, TRUE);
    }

protected:
    WindowClass windowClass() const override { return {ownWindowClass(), WS_CLIPCHILDREN, 0, wideFromSystem(panel_.Caption())}; }

    bool handleMessage(const Message &m, LRESULT &result) override
    {
        if (m.window != hwnd())
            return false;
        switch (m.message) {
        case WM_SIZE:
            // The edge moves with the size: all of it is drawn again.
            InvalidateRect(hwnd(), nullptr, TRUE);
            return false;
        case WM_PAINT:
            paint();
            result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    void paint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        RECT client;
        GetClientRect(hwnd(), &client);
        if (!panel_.Caption().empty()) {
            const std::wstring caption = wideFromSystem(panel_.Caption());
            HGDIOBJ oldFont = SelectObject(dc, font());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColor());
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, oldFont);
        }
        const int edge = std::max(1, scale(TPanel::BevelWidth));
        const RECT top{0, 0, client.right, edge};
        const RECT left{0, 0, edge, client.bottom};
        const RECT bottom{0, client.bottom - edge, client.right, client.bottom};
        const RECT right{client.right - edge, 0, client.right, client.bottom};
        FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &right, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &top, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        FillRect(dc, &left, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        EndPaint(hwnd(), &ps);
    }

    TPanel &panel_;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::PanelPeer> framework::backend::createPanelPeer(TPanel &panel)
{
    return std::make_unique<win32::PanelPeer>(panel);
}
