// A label: the system's static text control, showing its parent's colour behind the text. It
// reports the mouse (SS_NOTIFY), so a label can be clicked.
#include "framework/TLabel.h"
#include "framework/win32/ControlPeer.h"

#include <algorithm>

namespace framework::win32 {
namespace {

SIZE textSize(HFONT font, const std::wstring &text)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SIZE size{0, 0};
    if (!text.empty())
        GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    size.cy = metrics.tmHeight;
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

class LabelPeer : public Peer<framework::LabelPeer>
{
public:
    explicit LabelPeer(TLabel &label)
        : Peer(label)
        , label_(label)
    {
        setCapturesMouse(true);
    }

    // The static paints its new text at once, in the size it has then, and a later widening
    // repaints only the strip it gains: so it is first made wide enough for the new text, and
    // painted whole afterwards.
    void setCaption(const std::string &caption) override
    {
        updateBounds();
        setWindowText(caption);
        if (hwnd())
            InvalidateRect(hwnd(), nullptr, TRUE);
    }

    // In pixels at 96 DPI, measured in the font at 96 DPI, so the label's size does not depend on
    // the screen it happens to be on.
    TSize textExtent(const std::string &text) const override
    {
        const SIZE size = textSize(fontOf(label_.Font(), 96), wideFromSystem(text));
        return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
    }

protected:
    WindowClass windowClass() const override
    {
        // Sized to its one line of text: never wrapped onto a line below that the size hides.
        return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0, wideFromSystem(label_.Caption())};
    }

    // A font scaled to another DPI is not always exactly as wide as the scaled width: the window
    // takes what the text needs there, so no letter is cut off.
    RECT windowRect() const override
    {
        RECT rect = physicalRect(label_.BoundsRect());
        const SIZE size = textSize(font(), wideFromSystem(label_.Caption()));
        rect.right = std::max(rect.right, rect.left + size.cx);
        rect.bottom = std::max(rect.bottom, rect.top + size.cy);
        return rect;
    }

    // A link shows the system's dotted focus rectangle while it has the focus.
    bool handleMessage(const Message &m, LRESULT &result) override
    {
        if (m.window != hwnd() || !label_.IsLink())
            return false;
        switch (m.message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd(), nullptr, TRUE);
            return false;
        case WM_PAINT:
            result = callDefault(m);
            if (GetFocus() == hwnd()) {
                RECT client;
                GetClientRect(hwnd(), &client);
                HDC dc = GetDC(hwnd());
                DrawFocusRect(dc, &client);
                ReleaseDC(hwnd(), dc);
            }
            return true;
        default:
            return false;
        }
    }

    HBRUSH reflectedCtlColor(UINT, HDC dc, HWND) override
    {
        SetTextColor(dc, textColor());
        SetBkMode(dc, TRANSPARENT);
        const NativePeer *parent = parentPeer();
        return parent ? parent->backgroundBrush() : backgroundBrush();
    }

private:
    TLabel &label_;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::LabelPeer> framework::backend::createLabelPeer(TLabel &label)
{
    return std::make_unique<win32::LabelPeer>(label);
}
