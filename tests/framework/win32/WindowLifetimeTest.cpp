// When the controls' windows come into being: none before the form is first shown, then all of
// them, parents first, each control hearing of its own once; and when they go.
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace win32test;

namespace {

// A panel that tells when it hears of its window, and whether its parent and children had theirs.
class WatchedPanel : public framework::TPanel
{
public:
    WatchedPanel(framework::TWinControl *parent, std::vector<std::string> &log)
        : TPanel(parent)
        , log_(log)
    {
    }
    // Records the state at the moment of the call, before the base class does its own work. For a
    // panel named outer with one child that has its window, the line reads "outer after its
    // parent, child ready"; a panel without children gets no child part.
    void handleCreated() override
    {
        std::string line = Name() + (Parent() && Parent()->HandleAllocated() ? " after its parent" : " first");
        for (framework::TControl *child : Controls())
            line += child->HandleAllocated() ? ", child ready" : ", child missing";
        log_.push_back(line);
        TPanel::handleCreated();
    }

private:
    std::vector<std::string> &log_;
};

class WindowLifetime : public ::testing::Test
{
protected:
    // Builds form, outer, inner and label as a chain, with edit and combo beside outer. The order
    // in which the siblings are made matters, since the stacking test relies on it. Nothing is
    // shown here, so each test chooses when the windows appear.
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(400, 200);
        outer = new WatchedPanel(form.get(), log);
        outer->setName("outer");
        outer->setBounds(0, 0, 400, 100);
        inner = new WatchedPanel(outer, log);
        inner->setName("inner");
        inner->setBounds(10, 10, 100, 50);
        label = new framework::TLabel(inner);
        label->setCaption("text");
        edit = new framework::TEdit(form.get());
        edit->setBounds(0, 120, 100, 21);
        edit->setText("before");
        combo = new framework::TComboBox(form.get());
        combo->setBounds(0, 150, 100, 21);
        combo->addItem("one");
        combo->setItemIndex(0);
        // Counts calls only; a test compares the total with the number of size changes it made
        // once the window existed.
        outer->OnResize = [this](framework::TObject *) { ++outerResizes; };
    }

    std::vector<framework::TControl *> all() const { return {form.get(), outer, inner, label, edit, combo}; }

    std::unique_ptr<framework::TForm> form;
    WatchedPanel *outer = nullptr;
    WatchedPanel *inner = nullptr;
    framework::TLabel *label = nullptr;
    framework::TEdit *edit = nullptr;
    framework::TComboBox *combo = nullptr;
    std::vector<std::string> log;
    int outerResizes = 0;
};

} // namespace

TEST_F(WindowLifetime, NoWindowExistsUntilTheFormIsShownThenAllTakeWhatTheControlsHold)
{
    // Changed again after SetUp, so that the windows must take the latest values and not those
    // given first: "after" in place of "before", and a width of 390 in place of 400.
    edit->setText("after");
    outer->setWidth(390);
    for (framework::TControl *control : all())
        EXPECT_FALSE(control->HandleAllocated()) << control->Name();
    EXPECT_EQ(outerResizes, 0) << "no OnResize before the window exists";

    form->Show();
    pump();
    for (framework::TControl *control : all())
        EXPECT_TRUE(IsWindow(hwndOf(control))) << control->Name();
    // One entry for each panel, outer before inner. Both already see their child's window, so the
    // notice comes after the whole chain has been made, not as each window appears.
    EXPECT_EQ(log, (std::vector<std::string>{"outer after its parent, child ready", "inner after its parent, child ready"}));
    EXPECT_EQ(outerResizes, 1) << "OnResize once, with the window";
    EXPECT_EQ(textOf(hwndOf(edit)), "after");
    EXPECT_EQ(textOf(hwndOf(label)), "text");
    EXPECT_EQ(placeOf(hwndOf(outer)), (framework::TRect{0, 0, 390, 100}));
    EXPECT_EQ(placeOf(hwndOf(inner)), (framework::TRect{10, 10, 100, 50}));
    EXPECT_EQ(GetParent(hwndOf(inner)), hwndOf(outer));
    EXPECT_EQ(GetParent(hwndOf(label)), hwndOf(inner));
    // The item and the selection were set without a window, so they must have been kept and handed
    // to the native combo box.
    EXPECT_EQ(SendMessageW(hwndOf(combo), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(hwndOf(combo), CB_GETCURSEL, 0, 0), 0);

    // Width and height are set apart and each raises one call, which with the one from the show
    // makes 3. No pump stands between, so the calls come within the setters.
    outer->setWidth(380);
    outer->setHeight(90);
    EXPECT_EQ(outerResizes, 3);
}

TEST_F(WindowLifetime, ALaterSiblingLiesAboveAnEarlierOne)
{
    form->Show();
    pump();
    // Z order from the top: edit and combo were made after outer.
    EXPECT_EQ(GetWindow(hwndOf(combo), GW_HWNDNEXT), hwndOf(edit));
    // GW_HWNDNEXT gives the window just below, so the two checks together fix the order combo,
    // edit, outer from the top.
    EXPECT_EQ(GetWindow(hwndOf(edit), GW_HWNDNEXT), hwndOf(outer));
}

TEST_F(WindowLifetime, AControlMadeAfterTheShowGetsItsWindowAtOnce)
{
    form->Show();
    pump();
    // During TPanel's constructor a virtual call can't reach WatchedPanel's override, so the log
    // entry can come only later, although the window is there at once.
    auto *late = new WatchedPanel(outer, log);
    late->setName("late");
    late->setBounds(200, 10, 50, 50);
    EXPECT_TRUE(late->HandleAllocated());
    EXPECT_EQ(GetParent(hwndOf(late)), hwndOf(outer));
    EXPECT_EQ(placeOf(hwndOf(late)), (framework::TRect{200, 10, 50, 50}));
    // It hears of its window once its constructor is done, from the message loop.
    pump();
    EXPECT_EQ(log.back(), "late after its parent");
    // The last entry alone wouldn't show a second notice earlier in the log, so the count is
    // checked too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "late after its parent"), 1);
}

TEST_F(WindowLifetime, TheWindowsGoWithTheFormAndNoHandlerRunsOnTheWay)
{
    form->Show();
    pump();
    // With the focus in the edit, closing the form also has to take down a focused control,
    // without its OnChange being raised.
    edit->SetFocus();
    pump();
    int changes = 0;
    edit->OnChange = [&](framework::TObject *) { ++changes; };
    std::vector<HWND> windows;
    // The handles are copied first because the controls can't be asked for them once the form is
    // gone.
    for (framework::TControl *control : all())
        windows.push_back(hwndOf(control));
    form.reset();
    for (HWND window : windows)
        EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(changes, 0);
}
