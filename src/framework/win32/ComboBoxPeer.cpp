// The selector: the system's drop-down combo box (an edit field over a list), not sorted by the
// system, since the framework keeps the entries in its own order. The field's keys go to
// TComboBox::nativeKey first (completion, arrows, Backspace); what the rules leave alone goes to
// the edit field as usual and comes back as an edit (CBN_EDITCHANGE), a pick in the list as
// CBN_SELCHANGE. What the program sets itself is never reported back. The field is as high as
// the control's bounds at every DPI.
#include "framework/TComboBox.h"
#include "framework/win32/ControlPeer.h"
#include "framework/win32/Keys.h"
#include "framework/win32/QuietScope.h"

#include <windowsx.h>

#include <algorithm>

namespace framework::win32 {
namespace {

class ComboBoxPeer : public Peer<framework::ComboBoxPeer>
{
public:
    explicit ComboBoxPeer(TComboBox &combo)
        : Peer(combo)
        , combo_(combo)
    {
    }

    void insertItem(int index, const std::string &text) override
    {
        if (!hwnd())
            return;
        const QuietScope quiet(quiet_);
        SendMessageW(hwnd(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wideFromSystem(text).c_str()));
    }

    void clearItems() override
    {
        if (!hwnd())
            return;
        const QuietScope quiet(quiet_);
        SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
    }

    // Selecting an entry in the list also writes its text into the field (or empties it); the
    // framework sets the field right after.
    void setCurrentItem(int index) override
    {
        if (!hwnd())
            return;
        const QuietScope quiet(quiet_);
        SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    void setField(const TComboField &field) override
    {
        shown_ = field;
        if (!edit_)
            return;
        const QuietScope quiet(quiet_);
        const std::wstring text = wideFromSystem(field.text);
        if (windowText(edit_) != text)
            SetWindowTextW(edit_, text.c_str());
        const int start = wideOffsetOfSystem(field.text, field.selectionStart);
        const int end = wideOffsetOfSystem(field.text, field.selectionStart + std::max(0, field.selectionLength));
        // The caret stands at the second position given.
        if (field.caretAtStart)
            SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(end), start);
        else
            SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(start), end);
    }

    TComboField field() const override
    {
        if (!edit_)
            return shown_;
        const std::wstring wide = windowText(edit_);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        TComboField field;
        field.text = systemFromWide(wide);
        field.selectionStart = systemOffsetOfWide(wide, static_cast<int>(start));
        field.selectionLength = systemOffsetOfWide(wide, static_cast<int>(end)) - field.selectionStart;
        // The edit control does not say on which side of its selection the caret stands: the
        // caret's own position does.
        if (field.selectionLength > 0 && GetFocus() == edit_) {
            POINT caret;
            const LRESULT at = SendMessageW(edit_, EM_POSFROMCHAR, start, 0);
            if (GetCaretPos(&caret) && at != -1)
                field.caretAtStart = caret.x <= GET_X_LPARAM(at);
        } else if (field.text == shown_.text && field.selectionStart == shown_.selectionStart
                   && field.selectionLength == shown_.selectionLength) {
            field.caretAtStart = shown_.caretAtStart;
        }
        return field;
    }

    void setDropDownCount(int) override { updateBounds(); }

protected:
    WindowClass windowClass() const override { return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0, L""}; }

    // A drop-down combo box's window reaches down over its list: the field's height, and the
    // list's DropDownCount entries below it.
    RECT windowRect() const override
    {
        RECT rect = physicalRect(combo_.BoundsRect());
        int itemHeight = scale(13);
        if (hwnd()) {
            const LRESULT height = SendMessageW(hwnd(), CB_GETITEMHEIGHT, 0, 0);
            if (height > 0)
                itemHeight = static_cast<int>(height);
        }
        rect.bottom += combo_.DropDownCount() * itemHeight + 2;
        return rect;
    }

    void windowCreated() override
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(hwnd(), &info) && info.hwndItem) {
            edit_ = info.hwndItem;
            adopt(edit_);
            annotateAccessibleName(edit_);
        }
        const QuietScope quiet(quiet_);
        for (const std::string &text : combo_.itemTexts())
            SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideFromSystem(text).c_str()));
        SendMessageW(hwnd(), CB_SETMINVISIBLE, static_cast<WPARAM>(combo_.DropDownCount()), 0);
        SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(combo_.ItemIndex()), 0);
        setField(combo_.field());
        updateBounds();
    }

    // The edit field takes the focus, so a screen reader announces it: it carries the
    // selector's name too.
    void updateAccessibleName() override
    {
        NativePeer::updateAccessibleName();
        annotateAccessibleName(edit_);
    }

    void updateBounds() override
    {
        if (hwnd())
            SendMessageW(hwnd(), CB_SETMINVISIBLE, static_cast<WPARAM>(combo_.DropDownCount()), 0);
        NativePeer::updateBounds();
        fitFieldHeight();
    }

    void updateFont() override
    {
        NativePeer::updateFont();
        fitFieldHeight();
    }

    bool handleMessage(const Message &m, LRESULT &result) override
    {
        if (m.message == WM_MOUSEWHEEL)
            return onWheel(m, result);
        if (m.window != edit_)
            return false;
        switch (m.message) {
        case WM_KEYDOWN:
            // Backspace is the edit control's on WM_CHAR; the rules take it there.
            if (m.wParam == VK_BACK)
                return false;
            if (combo_.nativeKey(keyOf(m.wParam), shiftNow(), {}, field())) {
                result = 0;
                return true;
            }
            return false;
        case WM_CHAR:
            return onCharacter(m, result);
        case WM_SETFOCUS: {
            const TFocusReason reason = focusReason();
            result = callDefault(m);
            combo_.nativeFocusIn(reason);
            return true;
        }
        default:
            return false;
        }
    }

    bool reflectedCommand(UINT code, LRESULT &result) override
    {
        if (quiet_ > 0)
            return false;
        switch (code) {
        case CBN_SELCHANGE: {
            const auto index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
            combo_.nativeItemPicked(index);
            result = 0;
            return true;
        }
        case CBN_EDITCHANGE:
            combo_.nativeFieldEdited(field());
            result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    // The system makes a drop-down combo box's field as high as its font's text, and the window
    // font comes as a bitmap font in a few heights only: at 144 DPI the field would stay 24
    // pixels high beside a path box of 32. So the field gets the height of the bounds. Its
    // borders are not part of the height CB_SETITEMHEIGHT takes, and what the control adds to
    // that height differs between systems: the second pass corrects by what the first one
    // showed.
    void fitFieldHeight()
    {
        if (!hwnd())
            return;
        const RECT bounds = physicalRect(combo_.BoundsRect());
        const int wanted = bounds.bottom - bounds.top;
        auto field = static_cast<int>(SendMessageW(hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int pass = 0; pass < 2 && field > 0; ++pass) {
            RECT shown;
            if (!GetWindowRect(hwnd(), &shown) || shown.bottom - shown.top == wanted)
                return;
            field += wanted - (shown.bottom - shown.top);
            if (field <= 0)
                return;
            SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
    }

    bool onCharacter(const Message &m, LRESULT &result)
    {
        const auto unit = static_cast<wchar_t>(m.wParam);
        if (unit == L'\b') {
            if (!combo_.nativeKey(TKey::Backspace, shiftNow(), {}, field()))
                return false;
            result = 0;
            return true;
        }
        // A character beyond the first plane comes as two messages: the rules get it whole.
        if (IS_HIGH_SURROGATE(unit)) {
            pendingHigh_ = unit;
            result = 0;
            return true;
        }
        std::wstring typed;
        if (IS_LOW_SURROGATE(unit) && pendingHigh_)
            typed.push_back(pendingHigh_);
        typed.push_back(unit);
        const wchar_t high = pendingHigh_;
        pendingHigh_ = 0;
        if (unit < 0x20 || unit == 0x7F)
            return false; // Enter, Escape, Tab and Ctrl+letters are the edit control's
        if (combo_.nativeKey(TKey::Other, shiftNow(), systemFromWide(typed), field())) {
            result = 0;
            return true;
        }
        if (high)
            callDefault({m.window, WM_CHAR, high, m.lParam});
        return false;
    }

    bool onWheel(const Message &m, LRESULT &result)
    {
        // An open list scrolls itself.
        if (SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0))
            return false;
        wheelDelta_ += GET_WHEEL_DELTA_WPARAM(m.wParam);
        const int steps = wheelDelta_ / WHEEL_DELTA;
        wheelDelta_ %= WHEEL_DELTA;
        if (steps != 0)
            combo_.nativeWheel(-steps); // turning away from the user goes towards the first entry
        result = 0;
        return true;
    }

    TComboBox &combo_;
    HWND edit_ = nullptr;
    TComboField shown_;
    int quiet_ = 0; // what the program itself does to the control raises nothing (QuietScope)
    wchar_t pendingHigh_ = 0;
    int wheelDelta_ = 0;
};

} // namespace
} // namespace framework::win32

std::unique_ptr<framework::ComboBoxPeer> framework::backend::createComboBoxPeer(TComboBox &comboBox)
{
    return std::make_unique<win32::ComboBoxPeer>(comboBox);
}
