// An image box: a window of our own that shows its parent's colour and draws TImage's picture
// (premultiplied 32-bit pixels) over it with AlphaBlend at the top-left, so see-through pixels
// show the parent.
#include "framework/TImage.h"
#include "framework/win32/ControlPeer.h"

#include <cstring>

namespace framework::win32 {
namespace {

class ImagePeer : public Peer<framework::ImagePeer>
{
public:
    explicit ImagePeer(TImage &image)
        : Peer(image)
        , image_(image)
    {
        setCapturesMouse(true);
    }

    ~ImagePeer() override { dropBitmap(); }

    void pictureChanged() override
    {
        dropBitmap();
        if (hwnd())
            InvalidateRect(hwnd(), nullptr, TRUE);
    }

protected:
    WindowClass windowClass() const override { return {ownWindowClass(), 0, 0, L""}; }

    bool handleMessage(const Message &m, LRESULT &result) override
    {
        if (m.window != hwnd())
            return false;
        switch (m.message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd(), &client);
            const NativePeer *parent = parentPeer();
            FillRect(reinterpret_cast<HDC>(m.wParam), &client, parent ? parent->backgroundBrush() : backgroundBrush());
            result = 1;
            return true;
        }
        case WM_PAINT:
            paint();
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (image_.IsLink())
                InvalidateRect(hwnd(), nullptr, TRUE);
            return false;
        default:
            return false;
        }
    }

private:
    void paint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        const TBitmap32 &picture = image_.shownPicture();
        if (!picture.isEmpty()) {
            if (!bitmap_)
                makeBitmap(picture);
            if (bitmap_) {
                HDC source = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(source, bitmap_);
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                AlphaBlend(dc, 0, 0, scale(picture.Width()), scale(picture.Height()), source, 0, 0, picture.Width(),
                           picture.Height(), blend);
                SelectObject(source, old);
                DeleteDC(source);
            }
        }
        // A link shows the system's dotted focus rectangle while it has the focus.
        if (image_.IsLink() && GetFocus() == hwnd()) {
            RECT client;
            GetClientRect(hwnd(), &client);
            DrawFocusRect(dc, &client);
        }
        EndPaint(hwnd(), &ps);
    }

    // TBitmap32's 0xAARRGGBB words lie in memory as a top-down 32-bit DIB's BGRA pixels.
    void makeBitmap(const TBitmap32 &picture)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.Width();
        info.bmiHeader.biHeight = -picture.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ && bits)
            std::memcpy(bits, picture.data(), static_cast<std::size_t>(picture.Width()) * picture.Height() * 4);
    }

    void dropBitmap()
    {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }

    TImage &image_;
    HBITMAP bitmap_ = nullptr;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::ImagePeer> framework::backend::createImagePeer(TImage &image)
{
    return std::make_unique<win32::ImagePeer>(image);
}
