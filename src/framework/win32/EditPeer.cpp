// An edit box: the system's EDIT control with a sunken border. The user's edits and the focus
// coming and going are reported to TEdit; the text the program writes is not reported back. The
// box shows the text with its bidirectional controls as escapes (shownFromSystem): a path whose
// folder names hold one reads in the order of its characters.
#include "framework/TEdit.h"
#include "framework/win32/ControlPeer.h"

namespace framework::win32 {
namespace {

class EditPeer : public Peer<framework::EditPeer>
{
public:
    explicit EditPeer(TEdit &edit)
        : Peer(edit)
        , edit_(edit)
    {
    }

    void setText(const std::string &text) override
    {
        if (!hwnd())
            return;
        writing_ = true;
        SetWindowTextW(hwnd(), shownFromSystem(text).c_str());
        writing_ = false;
    }

    void setReadOnly(bool readOnly) override
    {
        if (hwnd())
            SendMessageW(hwnd(), EM_SETREADONLY, readOnly, 0);
    }

    void selectAll() override
    {
        if (hwnd())
            SendMessageW(hwnd(), EM_SETSEL, 0, -1);
    }

    void deselect() override
    {
        if (hwnd())
            SendMessageW(hwnd(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    }

protected:
    WindowClass windowClass() const override
    {
        return {L"EDIT", static_cast<DWORD>(ES_LEFT | ES_AUTOHSCROLL | (edit_.ReadOnly() ? ES_READONLY : 0)), WS_EX_CLIENTEDGE,
                shownFromSystem(edit_.Text())};
    }

    bool handleMessage(const Message &m, LRESULT &result) override
    {
        if (m.window != hwnd())
            return false;
        switch (m.message) {
        case WM_SETFOCUS: {
            const TFocusReason reason = focusReason();
            result = callDefault(m);
            edit_.nativeFocusIn(reason);
            return true;
        }
        case WM_KILLFOCUS:
            result = callDefault(m);
            edit_.nativeFocusOut(inContextMenu_);
            return true;
        case WM_CONTEXTMENU:
            inContextMenu_ = true;
            result = callDefault(m);
            inContextMenu_ = false;
            return true;
        default:
            return false;
        }
    }

    bool reflectedCommand(UINT code, LRESULT &result) override
    {
        if (code != EN_CHANGE)
            return false;
        if (!writing_)
            edit_.nativeTextEdited(windowTextOf(hwnd()));
        result = 0;
        return true;
    }

private:
    TEdit &edit_;
    bool writing_ = false;
    bool inContextMenu_ = false;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::EditPeer> framework::backend::createEditPeer(TEdit &edit)
{
    return std::make_unique<win32::EditPeer>(edit);
}
