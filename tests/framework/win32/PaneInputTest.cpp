// The panes' input on the system's list and tree views: the shared cases, each input posted to
// the control as the keyboard's translation and the mouse deliver it (Alt and F10 as system
// keys, the Menu key as the WM_CONTEXTMENU it makes), the action seen before it is carried out.
#include "framework/PaneInput.h"
#include "framework/Peers.h"

#include "PaneInputCases.h"
#include "ShellPanesFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace panetest;
using framework::TKey;
using framework::TPaneAction;
using framework::TPaneKind;
using sharedcases::PaneGesture;
using sharedcases::PaneInputCase;

namespace {

class WinPaneInput : public ShellPanesTest
{
protected:
    void SetUp() override
    {
        build(sharedcases::kPaneInputTree);
        panes->loadAndShow();
    }

    std::string relative(const std::string &name) const { return name == "." ? "" : name; }
    int rowOf(const std::string &name) const
    {
        for (int row = 0; row < list().rows().rowCount(); ++row) {
            if (isFolder(list().rows().itemId(row), relative(name)))
                return row;
        }
        return -1;
    }
    void showRoot()
    {
        if (!isFolder(list().folder(), "")) {
            list().setFolder(idOf(""));
            ASSERT_TRUE(list().waitForRows(10000));
            pump();
        }
    }
    void selectRows(const std::vector<std::string> &names) const
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        for (std::size_t i = 0; i < names.size(); ++i) {
            state.state = LVIS_SELECTED | (i + 1 == names.size() ? LVIS_FOCUSED : 0);
            state.stateMask = state.state;
            SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(rowOf(names[i])),
                         reinterpret_cast<LPARAM>(&state));
        }
        pump();
    }
    std::vector<int> sortedRowsOf(const std::vector<std::string> &names) const
    {
        std::vector<int> rows;
        for (const std::string &name : names)
            rows.push_back(rowOf(name));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Where the item shows, in its control's client coordinates.
    RECT itemRect(TPaneKind pane, const std::string &name) const
    {
        RECT rect{};
        if (pane == TPaneKind::List) {
            rect.left = LVIR_BOUNDS;
            SendMessageW(listWindow(), LVM_GETITEMRECT, static_cast<WPARAM>(rowOf(name)), reinterpret_cast<LPARAM>(&rect));
            return rect;
        }
        const HTREEITEM item = itemOf(nodeFor(name));
        std::memcpy(&rect, &item, sizeof item);
        SendMessageW(treeWindow(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    HWND windowOf(TPaneKind pane) const { return pane == TPaneKind::List ? listWindow() : treeWindow(); }

    void feed(const PaneInputCase &c) const
    {
        const HWND window = windowOf(c.pane);
        switch (c.gesture) {
        case PaneGesture::Key: {
            if (c.key == TKey::Menu) {
                SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(-1, -1));
                pump();
                return;
            }
            std::vector<int> held;
            if (c.shift.Shift)
                held.push_back(VK_SHIFT);
            if (c.shift.Ctrl)
                held.push_back(VK_CONTROL);
            if (c.shift.Alt)
                held.push_back(VK_MENU);
            const UINT key = win32test::virtualKeyOf(c.key);
            const bool system = c.shift.Alt || (c.key == TKey::F10 && !held.empty());
            win32test::withKeysDown(held, [&] {
                PostMessageW(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, win32test::keyData(key, false));
                PostMessageW(window, system ? WM_SYSKEYUP : WM_KEYUP, key, win32test::keyData(key, true));
                pump();
            });
            return;
        }
        case PaneGesture::RightClick: {
            RECT below{};
            GetClientRect(window, &below);
            below = {5, below.bottom - 18, 11, below.bottom - 2};
            const RECT rect = c.on.empty() ? below : itemRect(c.pane, c.on);
            const LPARAM at = MAKELPARAM(rect.left + 6, (rect.top + rect.bottom) / 2);
            // The pointer is where it clicks: the control reports the menu's place from it.
            POINT screen{rect.left + 6, (rect.top + rect.bottom) / 2};
            ClientToScreen(window, &screen);
            SetCursorPos(screen.x, screen.y);
            PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
            PostMessageW(window, WM_RBUTTONUP, 0, at);
            pump();
            return;
        }
        case PaneGesture::DoubleClick: {
            const RECT rect = itemRect(c.pane, c.on);
            const LPARAM at = MAKELPARAM(rect.left + 6, (rect.top + rect.bottom) / 2);
            for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
                PostMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
            pump();
            return;
        }
        }
    }

    sharedcases::PaneActionRecorder seen;
};

TEST_F(WinPaneInput, EveryInputLeadsToItsActionOnItsItems)
{
    for (const PaneInputCase &c : sharedcases::paneInputCases()) {
        SCOPED_TRACE(c.what);
        if (c.pane == TPaneKind::List) {
            showRoot();
            selectRows(c.selected);
        } else if (c.selected.empty()) {
            SendMessageW(treeWindow(), TVM_SELECTITEM, TVGN_CARET, 0);
            pump();
            ASSERT_EQ(tree().Selected(), nullptr);
        } else {
            tree().setPath(path(c.selected.front()) + "\\");
            pump();
            ASSERT_EQ(tree().Selected(), nodeFor(c.selected.front()));
        }
        SetFocus(windowOf(c.pane));
        pump();
        seen.forget();
        feed(c);
        EXPECT_EQ(seen.count, c.action == TPaneAction::None ? 0 : 1);
        EXPECT_EQ(seen.action, c.action);
        ASSERT_EQ(seen.items.size(), c.target.size());
        for (std::size_t i = 0; i < c.target.size(); ++i)
            EXPECT_TRUE(isFolder(seen.items[i], relative(c.target[i]))) << c.target[i];
        if (c.selectedAfter) {
            if (c.pane == TPaneKind::List) {
                EXPECT_EQ(selectedRowsInControl(), sortedRowsOf(*c.selectedAfter));
            } else {
                EXPECT_EQ(tree().Selected(), nodeFor(c.selectedAfter->front()));
            }
        }
        if (c.gesture == PaneGesture::Key) {
            EXPECT_EQ(GetFocus(), windowOf(c.pane)) << "the keys go on to the pane, not to a menu mode";
        }
        const HWND editor = reinterpret_cast<HWND>(
            c.pane == TPaneKind::List ? SendMessageW(listWindow(), LVM_GETEDITCONTROL, 0, 0)
                                      : SendMessageW(treeWindow(), TVM_GETEDITCONTROL, 0, 0));
        EXPECT_EQ(editor, nullptr) << "no view edits a name on its own";
        if (editor)
            SendMessageW(windowOf(c.pane), c.pane == TPaneKind::List ? LVM_CANCELEDITLABEL : TVM_ENDEDITLABELNOW, TRUE, 0);
        if (c.pane == TPaneKind::List) {
            EXPECT_TRUE(isFolder(list().folder(), "")) << "no view opens a folder on its own";
        }
        if (!c.menuOn.empty()) {
            POINT at{seen.menuAt.X, seen.menuAt.Y};
            ScreenToClient(windowOf(c.pane), &at);
            const RECT rect = itemRect(c.pane, c.menuOn);
            EXPECT_TRUE(PtInRect(&rect, at)) << "at " << at.x << "," << at.y;
        }
    }
}

} // namespace
