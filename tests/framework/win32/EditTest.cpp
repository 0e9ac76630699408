// The path box on the system's EDIT control: when it raises its change and click events, how the
// focus selects, and how a read-only box looks.
#include "framework/TEdit.h"
#include "framework/TForm.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace win32test;
using framework::TEdit;

namespace {

// Each test starts from a shown form with two boxes: path, read-only and first in the tab order,
// and typing, which takes input and comes second. The handlers fill seenInChange, typed and
// clicks, which the tests compare with what they did to the boxes.
class EditOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(400, 80);
        path = new TEdit(form.get());
        path->setBounds(10, 4, 300, 21);
        path->setReadOnly(true);
        path->setText("C:\\windows\\");
        path->setTabOrder(0);
        typing = new TEdit(form.get());
        typing->setBounds(10, 40, 100, 21);
        typing->setTabOrder(1);
        // Attached after the setText above, so the starting text leaves no entry. It reads the
        // native window instead of path->Text(), so an event raised before the window has its new
        // text would record the old one.
        path->OnChange = [this](framework::TObject *) { seenInChange.push_back(textOf(hwndOf(path))); };
        path->OnClick = [this](framework::TObject *) { ++clicks; };
        typing->OnChange = [this](framework::TObject *) { typed.push_back(typing->Text()); };
        form->Show();
        pump();
    }

    // The form is the one object the fixture owns; the boxes are plain pointers that it never
    // deletes.
    std::unique_ptr<framework::TForm> form;
    TEdit *path = nullptr;
    TEdit *typing = nullptr;
    std::vector<std::string> seenInChange; // the native text, read inside each OnChange
    std::vector<std::string> typed;
    int clicks = 0;
};

} // namespace

TEST_F(EditOnWin32, TheSameTextRaisesNothingAnotherRaisesOnceWithTheBoxAlreadyShowingIt)
{
    path->setText("C:\\windows\\");
    EXPECT_TRUE(seenInChange.empty());
    path->setText("C:\\users\\");
    path->setText("C:\\users\\");
    path->setText("");
    EXPECT_EQ(seenInChange, (std::vector<std::string>{"C:\\users\\", ""}));
}

TEST_F(EditOnWin32, AClickIsAPressAndAReleaseOverTheBox)
{
    // The box is 300 x 21, so a release at y 60 is below it and one at x -3 is left of it. The
    // double-click case has two presses and two releases but expects 1, so the second press must
    // not count.
    const struct {
        const char *what;
        std::vector<std::pair<UINT, POINT>> messages;
        int clicks;
    } cases[] = {
        {"press and release inside", {{WM_LBUTTONDOWN, {20, 8}}, {WM_LBUTTONUP, {25, 8}}}, 1},
        {"released off the box", {{WM_LBUTTONDOWN, {20, 8}}, {WM_LBUTTONUP, {20, 60}}}, 0},
        {"released left of the box", {{WM_LBUTTONDOWN, {20, 8}}, {WM_LBUTTONUP, {-3, 8}}}, 0},
        {"a double click is one click",
         {{WM_LBUTTONDOWN, {20, 8}}, {WM_LBUTTONUP, {20, 8}}, {WM_LBUTTONDBLCLK, {20, 8}}, {WM_LBUTTONUP, {20, 8}}}, 1},
        {"the middle button clicks nothing", {{WM_MBUTTONDOWN, {20, 8}}, {WM_MBUTTONUP, {20, 8}}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is shared by the cases, so without this a click from an earlier one would be
        // counted again.
        clicks = 0;
        for (const auto &[message, at] : c.messages) {
            // The message's key state names the buttons still held, so a release carries 0.
            const bool down = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            mouse(hwndOf(path), message, at, down ? MK_LBUTTON : 0);
        }
        pump();
        EXPECT_EQ(clicks, c.clicks);
    }
    EXPECT_TRUE(seenInChange.empty()) << "a click is no change";
}

TEST_F(EditOnWin32, TheUsersEditsRaiseChangeWithTheNewText)
{
    typing->SetFocus();
    pump();
    typeText(L"ab");
    pressKey(VK_BACK);
    // One entry for each key: "a", then "ab", then "a" again after Backspace.
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "ab", "a"}));
    EXPECT_EQ(typing->Text(), "a");

    // A read-only box takes no typing and raises nothing.
    path->SetFocus();
    pump();
    typeText(L"x");
    EXPECT_EQ(textOf(hwndOf(path)), "C:\\windows\\");
    EXPECT_TRUE(seenInChange.empty());
}

TEST_F(EditOnWin32, TheWholeTextIsSelectedWhenTheFocusComesOtherThanByAClickAndHiddenWithoutIt)
{
    path->SetFocus();
    pump();
    EXPECT_EQ(selectedTextOf(hwndOf(path)), "C:\\windows\\") << "focus from code";

    pressKey(VK_TAB);
    ASSERT_TRUE(typing->Focused());
    EXPECT_EQ(selectedTextOf(hwndOf(path)), "") << "no selection without the focus";

    // typing is the last stop, so this Tab wraps around to path.
    pressKey(VK_TAB);
    ASSERT_TRUE(path->Focused());
    EXPECT_EQ(selectedTextOf(hwndOf(path)), "C:\\windows\\") << "focus by Tab";

    // The focus has to be elsewhere first; otherwise the click would not be what brings it to
    // path.
    typing->SetFocus();
    pump();
    click(hwndOf(path), {30, 8});
    ASSERT_TRUE(path->Focused());
    EXPECT_EQ(selectedTextOf(hwndOf(path)), "") << "a click places the caret";
}

TEST_F(EditOnWin32, AReadOnlyBoxIsPaintedInTheWindowColour)
{
    const framework::TSize size = clientSizeOf(hwndOf(path));
    // Three pixels from the right edge at mid-height is clear of the short text. By default the
    // system paints a read-only EDIT in the dialog colour, so this shows that the framework
    // overrides it.
    EXPECT_EQ(pixelOf(hwndOf(path), {size.Width - 3, size.Height / 2}), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetWindowLongW(hwndOf(path), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << "a sunken border";
    EXPECT_NE(GetWindowLongW(hwndOf(path), GWL_STYLE) & ES_READONLY, 0);
}
