// The keyboard cycle on Win32: Tab and Shift+Tab through the message loop follow the form's
// tab order, skip what is hidden and wrap around; the first activation focuses the first stop,
// and a form that is activated again gives the focus back to the control that had it.
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TPanel.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace win32test;

namespace {

// The stops in tab order are first, inner1, inner2, last, with the inner two reached through the
// panel at position 1. They are created as last, inner2, inner1, first, so a cycle that followed
// the order of creation would fail the tests.
class KeyboardCycleOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(400, 200);
        // Made in another order than the tab order, and one stop inside a panel.
        last = edit("last", form.get(), 2, {0, 150, 100, 21});
        panel = new framework::TPanel(form.get());
        panel->setBounds(0, 40, 400, 100);
        panel->setTabOrder(1);
        inner2 = edit("inner2", panel, 1, {10, 40, 100, 21});
        inner1 = edit("inner1", panel, 0, {10, 10, 100, 21});
        first = new framework::TComboBox(form.get());
        first->setName("first");
        first->setBounds(0, 4, 200, 21);
        first->setTabOrder(0);
        first->addItem("CSIDL_WINDOWS");
        form->Show();
        pump();
    }

    // The order counts among the children of the same parent: inner1 has 0 within the panel
    // although first has 0 on the form.
    framework::TEdit *edit(const char *name, framework::TWinControl *parent, int order, framework::TRect bounds)
    {
        auto *made = new framework::TEdit(parent);
        made->setName(name);
        made->setBounds(bounds);
        made->setTabOrder(order);
        return made;
    }

    // Asks the four stops in turn. "(none)" means that the focus is on none of them, for example
    // on the panel or in another window, and gives a failed comparison something readable to
    // print.
    std::string focusedName() const
    {
        // The casts give the braced list a single element type, without which the loop does not
        // compile.
        for (framework::TWinControl *control : {static_cast<framework::TWinControl *>(first), static_cast<framework::TWinControl *>(inner1),
                                                 static_cast<framework::TWinControl *>(inner2), static_cast<framework::TWinControl *>(last)}) {
            if (control->Focused())
                return control->Name();
        }
        return "(none)";
    }

    std::unique_ptr<framework::TForm> form;
    framework::TComboBox *first = nullptr;
    framework::TPanel *panel = nullptr;
    framework::TEdit *inner1 = nullptr;
    framework::TEdit *inner2 = nullptr;
    framework::TEdit *last = nullptr;
};

} // namespace

TEST_F(KeyboardCycleOnWin32, TheFirstActivationFocusesTheFirstStop)
{
    EXPECT_EQ(focusedName(), "first");
}

TEST_F(KeyboardCycleOnWin32, TabAndShiftTabFollowTheTabOrderSkipHiddenControlsAndWrapAround)
{
    // Hiding the panel takes both inner stops out of the cycle, so Tab goes from first straight to
    // last and then back to first. The longer lists go one press past the wrap to show that the
    // cycle carries on from there.
    const struct {
        bool backwards;
        bool panelShown;
        std::vector<std::string> visits; // after each press, from "first"
    } cases[] = {
        {false, true, {"inner1", "inner2", "last", "first", "inner1"}},
        {true, true, {"last", "inner2", "inner1", "first", "last"}},
        {false, false, {"last", "first", "last"}},
        {true, false, {"last", "first"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.backwards ? "Shift+Tab" : "Tab") << (c.panelShown ? "" : ", panel hidden"));
        // Set in each case, since the form is shared and a panel hidden by one case would stay
        // hidden in the next. The focus then goes back to first, where the lists of visits begin.
        panel->setVisible(c.panelShown);
        first->SetFocus();
        pump();
        std::vector<std::string> visits;
        for (std::size_t i = 0; i < c.visits.size(); ++i) {
            if (c.backwards)
                withKeysDown({VK_SHIFT}, [] { pressKey(VK_TAB); });
            else
                pressKey(VK_TAB);
            visits.push_back(focusedName());
        }
        EXPECT_EQ(visits, c.visits);
    }
}

TEST_F(KeyboardCycleOnWin32, AControlThatHidesWithTheFocusPassesItToTheFirstStop)
{
    inner2->SetFocus();
    pump();
    // It is the parent that hides, not the focused box itself. No pump follows, so the focus must
    // have moved by the time setVisible returns.
    panel->setVisible(false);
    EXPECT_EQ(focusedName(), "first");
}

TEST_F(KeyboardCycleOnWin32, ActivatedAgainTheFormGivesTheFocusBackToTheControlThatHadIt)
{
    inner2->SetFocus();
    pump();
    auto other = std::make_unique<framework::TForm>();
    other->setClientSize(100, 50);
    other->Show();
    pump();
    SetActiveWindow(hwndOf(other.get()));
    pump();
    // Makes sure that the focus really left; otherwise the last expectation would hold without
    // anything being given back.
    ASSERT_FALSE(inner2->Focused());
    SetActiveWindow(hwndOf(form.get()));
    pump();
    EXPECT_EQ(focusedName(), "inner2");
}
