// The selector on Qt: typing, the dropped-down list, the wheel, focus, and what Qt must not do to
// the entries or the field behind the selector's back.
#include "framework/Exception.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/qt/ControlWidgets.h"
#include "shared/ComboTypingCases.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <string>
#include <vector>

using framework::TComboBox;
using framework::TKey;
using namespace sharedcases;

namespace {

// Drives a TComboBox through its Qt widget and checks the selector's own index and text next to
// what the native control holds. The fixture shows and focuses a filled, sorted box and logs the
// current index at each OnChange, so a test can compare the whole run of changes, not just the
// last state. Keystrokes from the shared cases are turned into Qt key events and sent to the combo
// box. The tests after the fixture's build their own box on a form that is not shown and change it
// from code only.
void fill(TComboBox &box)
{
    box.setSorted(true);
    // addItem returns the place the name was sorted to, which need not be the end, so the number
    // must go to that index at once: a later insertion may move the entry.
    for (const ComboEntry &entry : kComboEntries)
        box.setItemObject(box.addItem(entry.name), entry.number);
}

Qt::Key qtKeyOf(TKey key)
{
    // Each named key has its own case; what falls out of the switch ends as Key_unknown.
    switch (key) {
    case TKey::Up: return Qt::Key_Up;
    case TKey::Down: return Qt::Key_Down;
    case TKey::PageUp: return Qt::Key_PageUp;
    case TKey::PageDown: return Qt::Key_PageDown;
    case TKey::Home: return Qt::Key_Home;
    case TKey::End: return Qt::Key_End;
    case TKey::Left: return Qt::Key_Left;
    case TKey::Right: return Qt::Key_Right;
    case TKey::Backspace: return Qt::Key_Backspace;
    case TKey::Delete: return Qt::Key_Delete;
    // Key_Return is the Enter key of the main keyboard; Qt reports the keypad's as Key_Enter.
    case TKey::Enter: return Qt::Key_Return;
    case TKey::Escape: return Qt::Key_Escape;
    case TKey::Tab: return Qt::Key_Tab;
    case TKey::F2: return Qt::Key_F2;
    case TKey::F5: return Qt::Key_F5;
    case TKey::F10: return Qt::Key_F10;
    case TKey::Menu: return Qt::Key_Menu;
    case TKey::C: return Qt::Key_C;
    case TKey::V: return Qt::Key_V;
    case TKey::X: return Qt::Key_X;
    // Other stands for plain typing, whose characters are in the stroke itself, so there is no key
    // code to give.
    case TKey::Other: break;
    }
    return Qt::Key_unknown;
}

void pressKeys(QWidget *widget, const Keys &keys)
{
    for (const KeyStroke &stroke : keys) {
        // Starts empty for each stroke, so a modifier held for one key does not carry over to the
        // next.
        Qt::KeyboardModifiers modifiers;
        if (stroke.shift.Shift)
            modifiers |= Qt::ShiftModifier;
        if (stroke.shift.Ctrl)
            modifiers |= Qt::ControlModifier;
        if (stroke.shift.Alt)
            modifiers |= Qt::AltModifier;
        // Typed text may hold several characters; keyClicks sends a press and a release for each
        // of them, while a named key is a single click.
        if (stroke.key == TKey::Other)
            QTest::keyClicks(widget, QString::fromStdString(stroke.typed), modifiers);
        else
            QTest::keyClick(widget, qtKeyOf(stroke.key), modifiers);
    }
}

// A shown, focused selector that records the current index at every OnChange.
class SelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setClientSize(300, 60);
        box = new TComboBox(&window);
        box->setBounds(0, 4, 225, 21);
        // A second control is needed for the tests that take the focus away from the selector.
        other = new framework::TEdit(&window);
        other->setBounds(0, 30, 100, 21);
        fill(*box);
        // The index is read inside the event, so a recorded value also shows that the selector had
        // moved on before it raised the change. Losing the current entry is recorded as -1.
        box->OnChange = [this](framework::TObject *) { changes.push_back(box->ItemIndex()); };
        window.Show();
        // Qt gives the keyboard focus only to a widget in the active window, so the form has to be
        // shown and active before SetFocus can take effect.
        QApplication::setActiveWindow(framework::qt::widgetOf(&window));
        box->SetFocus();
    }

    // Keys are sent here and not to the field: an editable QComboBox holds the focus itself and
    // passes the keys on to its line edit.
    QComboBox *combo() const { return framework::qt::comboBoxOf(box); }
    QLineEdit *field() const { return framework::qt::comboFieldOf(box); }

    framework::TForm window;
    TComboBox *box = nullptr;
    framework::TEdit *other = nullptr;
    std::vector<int> changes;
};

TEST_F(SelectorTest, TypingCompletesSelectsAndRaisesChangeOnlyWhenTheCurrentEntryChanges)
{
    // The cases share one box, so each of them sets focus, entry and caret anew before its keys
    // are sent.
    for (const ComboTypingCase &c : comboTypingCases()) {
        SCOPED_TRACE(c.what);
        box->SetFocus();
        box->setItemIndex(c.start);
        // The caret comes after the index, because setting the index replaces the field's text.
        switch (c.caret.kind) {
        case Caret::WholeSelected: field()->selectAll(); break;
        case Caret::AtEnd: field()->end(false); break;
        case Caret::At: field()->setCursorPosition(c.caret.position); break;
        }
        // Cleared after the setup, so that only what the keys raise is compared.
        changes.clear();
        pressKeys(combo(), c.keys);
        EXPECT_EQ(field()->text().toStdString(), c.field);
        // A case without an expected selection leaves the selection unchecked.
        if (c.selected) {
            EXPECT_EQ(field()->selectedText().toStdString(), *c.selected);
        }
        EXPECT_EQ(box->ItemIndex(), c.index);
        // Comparing the whole list catches a change raised twice or in the wrong order, which the
        // final index would hide.
        EXPECT_EQ(changes, c.changes);
        // What the selector holds is what the native control shows.
        EXPECT_EQ(box->Text(), c.field);
        EXPECT_EQ(combo()->currentIndex(), c.index);
    }
}

TEST_F(SelectorTest, ComingInOtherThanByAClickSelectsTheWholeText)
{
    box->setItemIndex(kWindows);
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        // The focus must leave first: setFocus on a widget that already has it brings no focus
        // event, and the reason would go unnoticed.
        other->SetFocus();
        // With the selection removed by hand, the selected text found below can only come from the
        // focus coming in.
        field()->deselect();
        combo()->setFocus(reason);
        EXPECT_EQ(field()->selectedText(), QStringLiteral("CSIDL_WINDOWS")) << reason;
    }
}

TEST_F(SelectorTest, BackspaceOnAnEmptyFieldDoesNothing)
{
    // Index -1 means no current entry and empties the field, which the next line makes sure of
    // before the key is sent.
    box->setItemIndex(-1);
    ASSERT_TRUE(field()->text().isEmpty());
    QTest::keyClick(combo(), Qt::Key_Backspace);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, PasteMakesTheEntryOfThatNameCurrentCaseAside)
{
    box->setItemIndex(kAdminTools);
    // With everything selected the paste replaces the old name instead of being inserted into it.
    field()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("csidl_windows"));
    QTest::keyClick(combo(), Qt::Key_V, Qt::ControlModifier);
    // The pasted spelling stays in the field and in Text; only the search for the entry ignores
    // case.
    EXPECT_EQ(field()->text(), QStringLiteral("csidl_windows"));
    EXPECT_EQ(box->Text(), "csidl_windows");
    EXPECT_EQ(box->ItemIndex(), kWindows);
    EXPECT_EQ(changes, std::vector<int>{kWindows});

    // With the X in it the field no longer holds an entry's name, so the current entry is lost and
    // that counts as a change to -1.
    QApplication::clipboard()->setText(QStringLiteral("X"));
    QTest::keyClick(combo(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(changes, (std::vector<int>{kWindows, -1}));
}

TEST_F(SelectorTest, EnterAndLosingTheFocusPickNothing)
{
    // Qt's own combo box would pick the entry whose name equals the field here.
    box->setItemIndex(kWindows);
    // Home puts the caret before the first character, so the Backspace has nothing to delete and
    // still takes the current entry away. That leaves a full entry name in the field with index
    // -1, the one state in which a match by name would show.
    QTest::keyClick(combo(), Qt::Key_Home);
    QTest::keyClick(combo(), Qt::Key_Backspace); // no current entry, the text stays the name
    ASSERT_EQ(box->ItemIndex(), -1);
    // Drops what the setup raised, so that the last check sees Enter and the loss of focus alone.
    changes.clear();
    QTest::keyClick(combo(), Qt::Key_Return);
    other->SetFocus();
    EXPECT_EQ(box->ItemIndex(), -1);
    // The native index is checked as well, since Qt could move it without the selector knowing.
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_WINDOWS"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, TheDroppedDownListChangesTheEntryByArrowsTypingAndAClick)
{
    box->setItemIndex(kAdminTools);
    combo()->showPopup();
    QAbstractItemView *list = combo()->view();
    ASSERT_TRUE(list->isVisible());
    // The height of one row is the unit for counting rows: with rows of 16 and a viewport of 130,
    // the integer division 130 / 16 gives 8.
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    EXPECT_EQ(list->viewport()->height() / rowHeight, 8); // eight entries visible

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_ALTSTARTUP"));
    EXPECT_EQ(changes, std::vector<int>{1});

    // Typing goes on working on the field.
    QTest::keyClicks(list, QStringLiteral("CSIDL_S"));
    EXPECT_EQ(box->ItemIndex(), kSystem);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_SYSTEM"));
    // The highlighted row of the open list has to follow the typing too, or the next arrow key
    // would start from the wrong row.
    EXPECT_EQ(list->currentIndex().row(), kSystem);
    // Seven characters raise two changes. From "C" to "CSIDL_" the first match is kAdminTools, so
    // the index goes from 1 to it once and stays; only the "S" moves it on to kSystem.
    EXPECT_EQ(changes, (std::vector<int>{1, kAdminTools, kSystem}));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(box->ItemIndex(), kSystem - 1);
    changes.clear();

    // The popup ignores a release that comes right after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = list->visualRect(list->model()->index(kSystem, 0)).center();
    // The click goes to the viewport because an item view gets its mouse events there, and
    // visualRect gives its rectangle in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box->ItemIndex(), kSystem);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_SYSTEM"));
    EXPECT_EQ(changes, std::vector<int>{kSystem});
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SelectorTest, PickingTheCurrentEntryAgainRaisesNothingButShowsItsName)
{
    box->setItemIndex(kAdminTools);
    field()->selectAll();
    // Makes kWindows current by typing in lower case, before the list is opened.
    QTest::keyClicks(combo(), QStringLiteral("csidl_w"));
    changes.clear();
    combo()->showPopup();
    // The same wait as in the test above: a click sent sooner would be ignored by the popup.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView *list = combo()->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(kWindows, 0)).center());
    EXPECT_EQ(box->ItemIndex(), kWindows);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_WINDOWS"));
    EXPECT_EQ(box->Text(), "CSIDL_WINDOWS");
    // The index was kWindows before the click and still is, so picking it only rewrites the field
    // with the entry's own spelling.
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, TheWheelStepsThroughTheEntriesAndRaisesChangeWhereTheEntryChanges)
{
    box->setItemIndex(kAdminTools);
    const auto wheel = [this](int delta) {
        const QPoint at(10, 10);
        // The pixel delta is left empty and the turn is given as an angle: 120 is one notch of a
        // common wheel, and a negative value turns towards the user.
        QWheelEvent event(QPointF(at), QPointF(combo()->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the checks can follow without waiting.
        QCoreApplication::sendEvent(combo(), &event);
    };
    wheel(-120); // towards the end
    wheel(-120);
    EXPECT_EQ(box->ItemIndex(), kCommonAdminTools);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_COMMON_ADMINTOOLS"));
    wheel(120);
    wheel(120);
    wheel(120); // past the first entry: nothing more
    EXPECT_EQ(box->ItemIndex(), kAdminTools);
    // Five turns raise four changes: two steps down, two back up, and the last one finds no entry
    // before the first.
    EXPECT_EQ(changes, (std::vector<int>{kAltStartup, kCommonAdminTools, kAltStartup, kAdminTools}));
}

TEST_F(SelectorTest, WithNoCurrentEntryTheHandlerFailsWithTheListIndexErrorInTheErrorBox)
{
    frameworktest::ErrorBoxRecorder recorder;
    std::vector<std::intptr_t> numbers;
    // Replaces the fixture's recording handler. With no current entry ItemIndex is -1, so
    // itemObject throws and nothing is added to numbers.
    box->OnChange = [&](framework::TObject *sender) {
        auto *selector = static_cast<TComboBox *>(sender);
        numbers.push_back(selector->itemObject(selector->ItemIndex()));
    };
    box->setItemIndex(kAdminTools);
    field()->selectAll();
    QTest::keyClicks(combo(), QStringLiteral("CSIDL_W"));
    QTest::keyClick(combo(), Qt::Key_Backspace);
    // Only the "W" changed the entry, from kAdminTools to kWindows, so its number is there once.
    // The Backspace ran the handler again, but that run ended in the error.
    EXPECT_EQ(numbers, std::vector<std::intptr_t>{36});
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // No full stop after ')'.
    EXPECT_EQ(recorder.boxes[0].second, "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)");
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_W")); // the typed text stays
}

TEST(TComboBox, KeepsEachValueWithItsNameAndAddsWithoutChangingTheCurrentEntryOrText)
{
    framework::TForm window;
    TComboBox box(&window);
    box.setText("ComboBox1");
    box.setSorted(true);
    int changes = 0;
    box.OnChange = [&](framework::TObject *) { ++changes; };
    QComboBox *combo = framework::qt::comboBoxOf(&box);

    EXPECT_EQ(box.addItem("b"), 0);
    box.setItemObject(0, 2);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(combo->currentIndex(), -1); // Qt would make the first entry of an empty list current
    EXPECT_EQ(box.Text(), "ComboBox1");
    EXPECT_EQ(combo->currentText(), QStringLiteral("ComboBox1"));
    // "a" sorts before "b" and pushes it to index 1; the number 2 has to move with it, as checked
    // below.
    EXPECT_EQ(box.addItem("a"), 0);
    box.setItemObject(0, 1);
    EXPECT_EQ(box.addItem("c"), 2);
    box.setItemObject(2, 3);
    EXPECT_EQ(box.itemObject(0), 1);
    EXPECT_EQ(box.itemObject(1), 2);
    EXPECT_EQ(box.itemObject(2), 3);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("c"));

    box.setItemIndex(1);
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(box.addItem("A"), 1); // after the equal "a"
    EXPECT_EQ(box.ItemIndex(), 2);  // the current entry moves along
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(combo->currentText(), QStringLiteral("b"));

    // Clearing removes the entries and the current index but leaves the text, as the field may
    // hold text that belongs to no entry.
    box.clearItems();
    EXPECT_EQ(box.itemCount(), 0);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(combo->currentText(), QStringLiteral("b"));
    // Adding, setting the index and clearing were all done from code, and none of them raises
    // OnChange.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.DropDownCount(), 8);
    EXPECT_EQ(combo->maxVisibleItems(), 8);
}

TEST(TComboBox, UnsortedListAppends)
{
    framework::TForm window;
    TComboBox box(&window);
    EXPECT_EQ(box.addItem("b"), 0);
    EXPECT_EQ(box.addItem("a"), 1);
    EXPECT_EQ(framework::qt::comboBoxOf(&box)->itemText(1), QStringLiteral("a"));
}

TEST(TComboBox, SettingTheIndexFromCodeRaisesNoChange)
{
    framework::TForm window;
    TComboBox box(&window);
    fill(box);
    int changes = 0;
    box.OnChange = [&](framework::TObject *) { ++changes; };
    box.setItemIndex(kWindows);
    EXPECT_EQ(box.Text(), "CSIDL_WINDOWS");
    EXPECT_EQ(framework::qt::comboBoxOf(&box)->currentText(), QStringLiteral("CSIDL_WINDOWS"));
    // Makes an entry current again, so that the index out of range below has something to clear.
    box.setItemIndex(0);
    box.setItemIndex(99); // no such entry: none current, empty field
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_TRUE(box.Text().empty());
    EXPECT_TRUE(framework::qt::comboBoxOf(&box)->currentText().isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST(TComboBox, AnEntryThatIsNotThereIsTheListIndexError)
{
    framework::TForm window;
    TComboBox box(&window);
    fill(box);
    // -1 is what ItemIndex gives without a current entry, 8 lies just past the end of the filled
    // list and 100 far beyond it. Setting such an index as current is accepted; reading its number
    // throws.
    for (int index : {-1, 8, 100}) {
        try {
            (void)box.itemObject(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const framework::EListError &error) {
            // The literal is split after \xBC because the "b" that follows is a hex digit and
            // would be read as part of the escape.
            EXPECT_EQ(std::string(error.what()),
                      "Listenindex \xC3\xBC" "berschreitet das Maximum (" + std::to_string(index) + ")");
        }
    }
    EXPECT_THROW(box.setItemObject(-1, 0), framework::EListError);
}

} // namespace
