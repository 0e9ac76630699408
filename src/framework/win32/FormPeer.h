// A form on Win32: a top-level window (overlapped, sizeable, system menu, minimise and maximise)
// whose client area holds one content window that the form's controls live in. While the client
// area is lower than the form's minimum content height, the content keeps that height and
// scrolls vertically under a scroll bar; it never scrolls horizontally.
#pragma once

#include "framework/TForm.h"
#include "framework/win32/ControlPeer.h"

namespace framework::win32 {

class FormPeer : public Peer<framework::FormPeer>
{
public:
    explicit FormPeer(TForm &form);

    void setCaption(const std::string &caption) override;
    void setClientSize(TSize size) override;
    void setMinimumContentHeight(int height) override;
    void setTabCycle(const std::vector<TControl *> &) override {} // asked of the form at each Tab

    HWND containerWindow() const override { return content_; }
    void updateBounds() override {} // the window's size is the user's; the content follows it
    void updateVisible() override;
    bool preTranslate(MSG &message) override;

    // The content's vertical scroll position in physical pixels (0 when it does not scroll).
    int scrollPosition() const { return scroll_; }

protected:
    WindowClass windowClass() const override;
    RECT windowRect() const override;
    void windowCreated() override;
    bool handleMessage(const Message &m, LRESULT &result) override;

private:
    TForm &form() const { return form_; }
    void layoutContent();
    void scrollTo(int position);
    void onVerticalScroll(int code);
    void onActivate(bool active, bool minimized);
    void onDpiChanged(int dpi, const RECT &suggested);

    TForm &form_;
    TSize clientSize_{};
    HWND content_ = nullptr;
    int scroll_ = 0;
    int wheelDelta_ = 0;
    bool layingOut_ = false;
    bool shownBefore_ = false;
    HWND lastFocus_ = nullptr;
};

} // namespace framework::win32
