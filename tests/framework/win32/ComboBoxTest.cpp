// The selector on the system's combo box: keys, characters, the list, the wheel and the focus go
// through the real control and the message loop, and the framework's rules decide; the table of
// cases is the one every toolkit's tests run.
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"

#include "shared/ComboTypingCases.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace win32test;
using framework::TComboBox;

namespace {

// A sorted selector and an edit box on one shown form. The edit box gives the focus somewhere else
// to be, and changes records the current index at each OnChange.
class SelectorOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(300, 80);
        box = new TComboBox(form.get());
        box->setBounds(0, 4, 225, 21);
        box->setSorted(true);
        box->setTabOrder(0);
        other = new framework::TEdit(form.get());
        other->setBounds(0, 40, 100, 21);
        other->setTabOrder(1);
        // The list is sorted, so an entry may not land at the end. addItem returns the position it
        // got, and the number is attached there.
        for (const sharedcases::ComboEntry &entry : sharedcases::kComboEntries)
            box->setItemObject(box->addItem(entry.name), entry.number);
        box->OnChange = [this](framework::TObject *) { changes.push_back(box->ItemIndex()); };
        form->Show();
        pump();
        box->SetFocus();
        pump();
    }

    HWND field() const
    {
        // GetComboBoxInfo needs cbSize filled in. The rest starts as zero, so a failed call yields
        // a null window. hwndItem is the edit field inside the combo box, which receives the
        // typing.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(hwndOf(box), &info);
        return info.hwndItem;
    }

    void placeCaret(const sharedcases::Caret &caret)
    {
        const auto length = static_cast<LPARAM>(GetWindowTextLengthW(field()));
        switch (caret.kind) {
        // A range from 0 to -1 selects the whole text, while equal start and end only place the
        // caret.
        case sharedcases::Caret::WholeSelected: SendMessageW(field(), EM_SETSEL, 0, -1); break;
        case sharedcases::Caret::AtEnd: SendMessageW(field(), EM_SETSEL, static_cast<WPARAM>(length), length); break;
        case sharedcases::Caret::At:
            SendMessageW(field(), EM_SETSEL, static_cast<WPARAM>(caret.position), caret.position);
            break;
        }
    }

    void strike(const sharedcases::KeyStroke &stroke)
    {
        std::vector<int> held;
        if (stroke.shift.Shift)
            held.push_back(VK_SHIFT);
        if (stroke.shift.Ctrl)
            held.push_back(VK_CONTROL);
        if (stroke.shift.Alt)
            held.push_back(VK_MENU);
        withKeysDown(held, [&] {
            // TKey::Other marks a stroke that types characters. Other keys go through their
            // virtual key code, and in both cases the modifiers are held down around the stroke.
            if (stroke.key == framework::TKey::Other)
                typeText(wide(stroke.typed));
            else
                pressKey(virtualKeyOf(stroke.key));
        });
    }

    std::unique_ptr<framework::TForm> form;
    TComboBox *box = nullptr;
    framework::TEdit *other = nullptr;
    std::vector<int> changes;
};

} // namespace

TEST_F(SelectorOnWin32, TypingCompletesSelectsAndRaisesChangeOnlyWhenTheCurrentEntryChanges)
{
    for (const sharedcases::ComboTypingCase &c : sharedcases::comboTypingCases()) {
        SCOPED_TRACE(c.what);
        // The order matters: gaining the focus selects the whole text and a new index replaces it,
        // so the caret is placed after both. The record is cleared last, so that it holds only
        // what the strokes raise.
        box->SetFocus();
        pump();
        box->setItemIndex(c.start);
        placeCaret(c.caret);
        changes.clear();
        for (const sharedcases::KeyStroke &stroke : c.keys)
            strike(stroke);
        EXPECT_EQ(textOf(field()), c.field);
        // A case without an expected selection leaves it unchecked.
        if (c.selected) {
            EXPECT_EQ(selectedTextOf(field()), *c.selected);
        }
        EXPECT_EQ(box->ItemIndex(), c.index);
        EXPECT_EQ(changes, c.changes);
        // What the control shows is what the framework holds.
        EXPECT_EQ(box->Text(), c.field);
        // With no current entry the control answers CB_ERR, which is -1, the same value the
        // framework uses.
        EXPECT_EQ(static_cast<int>(SendMessageW(hwndOf(box), CB_GETCURSEL, 0, 0)), c.index);
    }
}

TEST_F(SelectorOnWin32, TheListHoldsTheEntriesInTheFrameworksOrder)
{
    // An ASSERT, since the loop below reads eight entries by position.
    ASSERT_EQ(SendMessageW(hwndOf(box), CB_GETCOUNT, 0, 0), 8);
    for (int i = 0; i < 8; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so an entry, with its terminator, must
        // fit into 64 characters.
        wchar_t text[64] = {};
        SendMessageW(hwndOf(box), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(narrow(text), box->itemText(i)) << i;
    }
    // These names part only at '_' against 'S', where sorting rules can disagree: by character
    // code S (0x53) comes before _ (0x5F). The constants pin the order that is wanted.
    EXPECT_EQ(box->itemText(sharedcases::kProgramFiles), "CSIDL_PROGRAM_FILES");
    EXPECT_EQ(box->itemText(sharedcases::kPrograms), "CSIDL_PROGRAMS");
}

TEST_F(SelectorOnWin32, AnEntryPickedInTheDroppedListBecomesCurrentOnce)
{
    box->setItemIndex(sharedcases::kAdminTools);
    SendMessageW(hwndOf(box), CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(hwndOf(box), &info));
    RECT item{};
    // The rectangle is in the list window's own coordinates, so the mouse messages go to that
    // window and not to the combo box.
    SendMessageW(info.hwndList, LB_GETITEMRECT, sharedcases::kSystem, reinterpret_cast<LPARAM>(&item));
    const POINT at{item.left + 5, (item.top + item.bottom) / 2};
    mouse(info.hwndList, WM_MOUSEMOVE, at, 0);
    mouse(info.hwndList, WM_LBUTTONDOWN, at, MK_LBUTTON);
    mouse(info.hwndList, WM_LBUTTONUP, at, 0);
    pump();
    EXPECT_EQ(box->ItemIndex(), sharedcases::kSystem);
    EXPECT_EQ(changes, std::vector<int>{sharedcases::kSystem});
    EXPECT_EQ(textOf(field()), "CSIDL_SYSTEM");
    EXPECT_FALSE(SendMessageW(hwndOf(box), CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(SelectorOnWin32, TheWheelStepsThroughTheEntries)
{
    box->setItemIndex(sharedcases::kAltStartup);
    // A negative delta moves down the list. From kAltStartup one notch down gives
    // kCommonAdminTools, and two up give kAdminTools, the first entry, where a further notch up
    // changes nothing. Half a notch (-60) does not move yet; the second half completes 120 and
    // moves one entry down.
    const struct {
        int delta;
        int index;
    } steps[] = {{-WHEEL_DELTA, sharedcases::kCommonAdminTools}, {2 * WHEEL_DELTA, sharedcases::kAdminTools},
                 {WHEEL_DELTA, sharedcases::kAdminTools}, {-WHEEL_DELTA / 2, sharedcases::kAdminTools},
                 {-WHEEL_DELTA / 2, sharedcases::kAltStartup}};
    for (const auto &step : steps) {
        SendMessageW(field(), WM_MOUSEWHEEL, MAKEWPARAM(0, step.delta), 0);
        EXPECT_EQ(box->ItemIndex(), step.index) << step.delta;
    }
    // Five wheel messages give three changes: the one at the top of the list and the first half
    // notch raise none.
    EXPECT_EQ(changes, (std::vector<int>{sharedcases::kCommonAdminTools, sharedcases::kAdminTools, sharedcases::kAltStartup}));
}

TEST_F(SelectorOnWin32, ComingInOtherThanByAClickSelectsTheWholeText)
{
    box->setItemIndex(sharedcases::kWindows);
    other->SetFocus();
    pump();
    pressKey(VK_TAB); // from the other box round to the selector
    ASSERT_TRUE(box->Focused());
    EXPECT_EQ(selectedTextOf(field()), "CSIDL_WINDOWS");

    other->SetFocus();
    pump();
    // A start of -1 removes the selection, so that one left from the Tab above cannot pass for the
    // result of SetFocus.
    SendMessageW(field(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    box->SetFocus();
    pump();
    EXPECT_EQ(selectedTextOf(field()), "CSIDL_WINDOWS");

    other->SetFocus();
    pump();
    click(field(), {40, 5});
    // Without this a click that missed the selector could also show an empty selection.
    ASSERT_TRUE(box->Focused());
    EXPECT_EQ(selectedTextOf(field()), "") << "a click places the caret";
}

TEST_F(SelectorOnWin32, BackspaceOnAnEmptyFieldDoesNothing)
{
    box->setItemIndex(-1);
    ASSERT_EQ(textOf(field()), "");
    pressKey(VK_BACK);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorOnWin32, TextSetByTheProgramRaisesNothing)
{
    box->setItemIndex(sharedcases::kSystem);
    box->setText("anything");
    box->clearItems();
    box->setItemObject(box->addItem("CSIDL_FONTS"), 20);
    EXPECT_TRUE(changes.empty());
    // The text belongs to the field and not to the list, so it outlives clearItems and the new
    // entry.
    EXPECT_EQ(textOf(field()), "anything");
    EXPECT_EQ(SendMessageW(hwndOf(box), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(SelectorOnWin32, ACharacterOutsideTheBasicPlaneIsTypedWhole)
{
    box->setItemIndex(sharedcases::kAdminTools);
    SendMessageW(field(), EM_SETSEL, 0, -1);
    changes.clear();
    // In UTF-16 this character is two units, D83D and DE00, and typing it replaces the selected
    // text. Both halves must come together as the four UTF-8 bytes below.
    typeText(L"\U0001F600");
    EXPECT_EQ(box->Text(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(textOf(field()), "\xF0\x9F\x98\x80");
    // The text matches no entry, so the index falls to -1, and this is raised once although two
    // units were typed.
    EXPECT_EQ(changes, std::vector<int>{-1});
}
