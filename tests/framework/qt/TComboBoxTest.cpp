#include "framework/Exception.h"
#include "framework/TComboBox.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using framework::TComboBox;

namespace {

// Eight catalogue names, added out of order; sorted they stand at the index in the comment.
const std::vector<std::pair<const char *, int>> kEntries = {
    {"CSIDL_WINDOWS", 36},           // 7
    {"CSIDL_ADMINTOOLS", 48},        // 0
    {"CSIDL_SYSTEMX86", 41},         // 6
    {"CSIDL_COMMON_ADMINTOOLS", 47}, // 2
    {"CSIDL_SYSTEM", 37},            // 5
    {"CSIDL_ALTSTARTUP", 29},        // 1
    {"CSIDL_PROGRAMS", 2},           // 4
    {"CSIDL_PROGRAM_FILES", 38},     // 3
};
constexpr int kAdminTools = 0, kCommonAdminTools = 2, kProgramFiles = 3, kSystem = 5, kSystemX86 = 6, kWindows = 7;

void fill(TComboBox &box)
{
    box.setSorted(true);
    for (const auto &[name, number] : kEntries)
        box.setItemObject(box.addItem(QString::fromLatin1(name)), number);
}

// A shown, focused selector that records the current index at every OnChange.
class SelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 60);
        box = new TComboBox(&window);
        box->setGeometry(0, 4, 225, 21);
        other = new QLineEdit(&window);
        other->setGeometry(0, 30, 100, 21);
        fill(*box);
        box->OnChange = [this](framework::TObject *) { changes.push_back(box->itemIndex()); };
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }

    QLineEdit *field() const { return box->lineEdit(); }

    QWidget window;
    TComboBox *box = nullptr;
    QLineEdit *other = nullptr;
    std::vector<int> changes;
};

struct TypingCase
{
    const char *what;
    int start;                                  // entry made current first, its name all selected
    std::function<void(QLineEdit *)> caret;     // then: where the caret or selection stands
    std::function<void(QWidget *)> keys;
    QString field;
    std::optional<QString> selected;            // not checked where the focus leaves the box
    int index;
    std::vector<int> changes;                   // current index seen by each OnChange
};

auto typing(const char *text)
{
    return [text](QWidget *w) { QTest::keyClicks(w, QString::fromLatin1(text)); };
}
auto key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    return [=](QWidget *w) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, k, modifiers);
    };
}
auto caretAt(int position)
{
    return [position](QLineEdit *e) { e->setCursorPosition(position); };
}
const auto wholeSelected = [](QLineEdit *e) { e->selectAll(); };
const auto caretAtEnd = [](QLineEdit *e) { e->end(false); };

TEST_F(SelectorTest, TypingCompletesSelectsAndRaisesChangeOnlyWhenTheCurrentEntryChanges)
{
    const TypingCase cases[] = {
        {"capitals over a selected whole text", kAdminTools, wholeSelected, typing("CSIDL_W"),
         "CSIDL_WINDOWS", "INDOWS", kWindows, {kWindows}},
        {"the typed text keeps its case, the rest is the entry's", kAdminTools, wholeSelected, typing("csidl_w"),
         "csidl_wINDOWS", "INDOWS", kWindows, {kWindows}},
        {"earlier characters change the entry on their way", kWindows, wholeSelected, typing("CSIDL_S"),
         "CSIDL_SYSTEM", "YSTEM", kSystem, {kAdminTools, kSystem}},
        {"the first entry in list order wins", kAdminTools, wholeSelected, typing("CSIDL_SYSTEMX"),
         "CSIDL_SYSTEMX86", "86", kSystemX86, {kSystem, kSystemX86}},
        {"the underscore sorts before letters", kAdminTools, wholeSelected, typing("CSIDL_PROGRAM"),
         "CSIDL_PROGRAM_FILES", "_FILES", kProgramFiles, {kProgramFiles}},
        {"no entry begins with the text", kAdminTools, wholeSelected, typing("CSIDL_Q"),
         "CSIDL_Q", "", -1, {-1}},
        {"every unmatched character raises the event", kAdminTools, wholeSelected, typing("CSIDL_QQ"),
         "CSIDL_QQ", "", -1, {-1, -1}},
        {"completion drops the text behind the caret", kAdminTools, caretAt(6), typing("W"),
         "CSIDL_WINDOWS", "INDOWS", kWindows, {kWindows}},
        {"an unmatched character goes in at the caret", kAdminTools, caretAt(6), typing("Q"),
         "CSIDL_QADMINTOOLS", "", -1, {-1}},
        {"Backspace removes the selection", kAdminTools, wholeSelected, key(Qt::Key_Backspace),
         "", "", -1, {-1}},
        {"Backspace removes the character before the caret", kAdminTools, caretAtEnd, key(Qt::Key_Backspace),
         "CSIDL_ADMINTOOL", "", -1, {-1}},
        {"Backspace at the start leaves no entry all the same", kAdminTools, caretAt(0), key(Qt::Key_Backspace),
         "CSIDL_ADMINTOOLS", "", -1, {-1}},
        {"Backspace after a completion removes the completed rest",
         kAdminTools, wholeSelected, [](QWidget *w) { typing("CSIDL_W")(w); key(Qt::Key_Backspace)(w); },
         "CSIDL_W", "", -1, {kWindows, -1}},
        {"Delete is an edit of its own", kAdminTools, wholeSelected, key(Qt::Key_Delete),
         "", "", -1, {-1}},
        {"Delete with nothing behind the caret changes nothing", kAdminTools, caretAtEnd, key(Qt::Key_Delete),
         "CSIDL_ADMINTOOLS", "", kAdminTools, {}},
        {"Escape changes nothing", kAdminTools, wholeSelected, key(Qt::Key_Escape),
         "CSIDL_ADMINTOOLS", "CSIDL_ADMINTOOLS", kAdminTools, {}},
        {"Tab changes nothing", kAdminTools, wholeSelected, key(Qt::Key_Tab),
         "CSIDL_ADMINTOOLS", std::nullopt, kAdminTools, {}},
        {"arrow keys step through the list", kAdminTools, wholeSelected, key(Qt::Key_Down, Qt::NoModifier, 2),
         "CSIDL_COMMON_ADMINTOOLS", "CSIDL_COMMON_ADMINTOOLS", kCommonAdminTools, {1, kCommonAdminTools}},
        {"Up on the first entry changes nothing", kAdminTools, wholeSelected, key(Qt::Key_Up),
         "CSIDL_ADMINTOOLS", "CSIDL_ADMINTOOLS", kAdminTools, {}},
        {"Down on the last entry changes nothing", kWindows, wholeSelected, key(Qt::Key_Down),
         "CSIDL_WINDOWS", "CSIDL_WINDOWS", kWindows, {}},
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.what);
        box->setFocus();
        box->setItemIndex(c.start);
        c.caret(field());
        changes.clear();
        c.keys(box);
        EXPECT_EQ(field()->text(), c.field);
        if (c.selected) {
            EXPECT_EQ(field()->selectedText(), *c.selected);
        }
        EXPECT_EQ(box->itemIndex(), c.index);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(SelectorTest, ComingInOtherThanByAClickSelectsTheWholeText)
{
    box->setItemIndex(kWindows);
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        other->setFocus();
        field()->deselect();
        box->setFocus(reason);
        EXPECT_EQ(field()->selectedText(), QStringLiteral("CSIDL_WINDOWS")) << reason;
    }
}

TEST_F(SelectorTest, BackspaceOnAnEmptyFieldDoesNothing)
{
    box->setItemIndex(-1);
    ASSERT_TRUE(field()->text().isEmpty());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, PasteMakesTheEntryOfThatNameCurrentCaseAside)
{
    box->setItemIndex(kAdminTools);
    field()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("csidl_windows"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), QStringLiteral("csidl_windows"));
    EXPECT_EQ(box->itemIndex(), kWindows);
    EXPECT_EQ(changes, std::vector<int>{kWindows});

    QApplication::clipboard()->setText(QStringLiteral("X"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->itemIndex(), -1);
    EXPECT_EQ(changes, (std::vector<int>{kWindows, -1}));
}

TEST_F(SelectorTest, EnterAndLosingTheFocusPickNothing)
{
    // Qt's own combo box would pick the entry whose name equals the field here.
    box->setItemIndex(kWindows);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Backspace); // no current entry, the text stays the name
    ASSERT_EQ(box->itemIndex(), -1);
    changes.clear();
    QTest::keyClick(box, Qt::Key_Return);
    other->setFocus();
    EXPECT_EQ(box->itemIndex(), -1);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_WINDOWS"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, TheDroppedDownListChangesTheEntryByArrowsTypingAndAClick)
{
    box->setItemIndex(kAdminTools);
    box->showPopup();
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(list->isVisible());
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    EXPECT_EQ(list->viewport()->height() / rowHeight, 8); // eight entries visible

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(box->itemIndex(), 1);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_ALTSTARTUP"));
    EXPECT_EQ(changes, std::vector<int>{1});

    // Typing goes on working on the field.
    QTest::keyClicks(list, QStringLiteral("CSIDL_S"));
    EXPECT_EQ(box->itemIndex(), kSystem);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_SYSTEM"));
    EXPECT_EQ(list->currentIndex().row(), kSystem);
    EXPECT_EQ(changes, (std::vector<int>{1, kAdminTools, kSystem}));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(box->itemIndex(), kSystem - 1);
    changes.clear();

    // The popup ignores a release that comes right after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = list->visualRect(list->model()->index(kSystem, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box->itemIndex(), kSystem);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_SYSTEM"));
    EXPECT_EQ(changes, std::vector<int>{kSystem});
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SelectorTest, PickingTheCurrentEntryAgainRaisesNothingButShowsItsName)
{
    box->setItemIndex(kAdminTools);
    field()->selectAll();
    QTest::keyClicks(box, QStringLiteral("csidl_w"));
    changes.clear();
    box->showPopup();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView *list = box->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(kWindows, 0)).center());
    EXPECT_EQ(box->itemIndex(), kWindows);
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_WINDOWS"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SelectorTest, WithNoCurrentEntryTheHandlerFailsWithTheListIndexErrorInTheErrorBox)
{
    frameworktest::ErrorBoxRecorder recorder;
    std::vector<std::intptr_t> numbers;
    box->OnChange = [&](framework::TObject *sender) {
        auto *selector = static_cast<TComboBox *>(sender);
        numbers.push_back(selector->itemObject(selector->itemIndex()));
    };
    box->setItemIndex(kAdminTools);
    field()->selectAll();
    QTest::keyClicks(box, QStringLiteral("CSIDL_W"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(numbers, std::vector<std::intptr_t>{36});
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, QStringLiteral("Listenindex überschreitet das Maximum (-1)")); // no full stop after ')'
    EXPECT_EQ(field()->text(), QStringLiteral("CSIDL_W")); // the typed text stays
}

TEST(TComboBox, KeepsEachValueWithItsNameAndAddsWithoutChangingTheCurrentEntryOrText)
{
    TComboBox box;
    box.setEditText(QStringLiteral("ComboBox1"));
    box.setSorted(true);
    int changes = 0;
    box.OnChange = [&](framework::TObject *) { ++changes; };

    EXPECT_EQ(box.addItem(QStringLiteral("b")), 0);
    box.setItemObject(0, 2);
    EXPECT_EQ(box.itemIndex(), -1); // Qt would make the first entry of an empty list current
    EXPECT_EQ(box.currentText(), QStringLiteral("ComboBox1"));
    EXPECT_EQ(box.addItem(QStringLiteral("a")), 0);
    box.setItemObject(0, 1);
    EXPECT_EQ(box.addItem(QStringLiteral("c")), 2);
    box.setItemObject(2, 3);
    EXPECT_EQ(box.itemObject(0), 1);
    EXPECT_EQ(box.itemObject(1), 2);
    EXPECT_EQ(box.itemObject(2), 3);

    box.setItemIndex(1);
    EXPECT_EQ(box.currentText(), QStringLiteral("b"));
    EXPECT_EQ(box.addItem(QStringLiteral("A")), 1); // after the equal "a"
    EXPECT_EQ(box.itemIndex(), 2);                  // the current entry moves along
    EXPECT_EQ(box.currentText(), QStringLiteral("b"));

    box.clearItems();
    EXPECT_EQ(box.itemCount(), 0);
    EXPECT_EQ(box.itemIndex(), -1);
    EXPECT_EQ(box.currentText(), QStringLiteral("b"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.maxVisibleItems(), 8);
}

TEST(TComboBox, UnsortedListAppends)
{
    TComboBox box;
    EXPECT_EQ(box.addItem(QStringLiteral("b")), 0);
    EXPECT_EQ(box.addItem(QStringLiteral("a")), 1);
}

TEST(TComboBox, SettingTheIndexFromCodeRaisesNoChange)
{
    TComboBox box;
    fill(box);
    int changes = 0;
    box.OnChange = [&](framework::TObject *) { ++changes; };
    box.setItemIndex(kWindows);
    EXPECT_EQ(box.currentText(), QStringLiteral("CSIDL_WINDOWS"));
    box.setItemIndex(0);
    box.setItemIndex(99); // no such entry: none current, empty field
    EXPECT_EQ(box.itemIndex(), -1);
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST(TComboBox, AnEntryThatIsNotThereIsTheListIndexError)
{
    TComboBox box;
    fill(box);
    for (int index : {-1, 8, 100}) {
        try {
            (void)box.itemObject(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const framework::EListError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "Listenindex \xC3\xBC" "berschreitet das Maximum (" + std::to_string(index) + ")");
        }
    }
    EXPECT_THROW(box.setItemObject(-1, 0), framework::EListError);
}

// The comparison must not depend on the locale: set the C locale for these tests.
class ItemOrderInCLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(QLocale::system());
    }

private:
    std::string saved_;
};

TEST_F(ItemOrderInCLocale, ComparesCaseAsideWithTheUnderscoreFirstAndPrefixesBeforeLongerNames)
{
    struct Case
    {
        const char *a;
        const char *b;
        int order;
    };
    const Case cases[] = {
        {"CSIDL_PROGRAM_FILES", "CSIDL_PROGRAMS", -1}, // byte-wise the other way round
        {"CSIDL_DESKTOP", "CSIDL_DESKTOPDIRECTORY", -1},
        {"CSIDL_INTERNET", "CSIDL_INTERNET_CACHE", -1},
        {"CSIDL_SYSTEM", "CSIDL_SYSTEMX86", -1},
        {"abc", "ABC", 0},
        {"a", "B", -1}, // byte-wise 'a' comes after 'B'
        {"a_", "a0", -1},
        {"a9", "aa", -1},
        {"_", "Z", -1},
        {"a-b", "a_b", -1},
        {"\xC3\xA9t\xC3\xA9", "ete", 1}, // accents after the plain letter
        {"\xC3\xA9t\xC3\xA9", "f", -1},  // but before the next letter
        {"", "a", -1},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(TComboBox::compareItemText(a, b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(TComboBox::compareItemText(b, a), -c.order) << c.b << " / " << c.a;
    }
}

TEST_F(ItemOrderInCLocale, SortsTheFolderNamesIntoTheirDisplayOrderWhateverTheOrderOfAdding)
{
    const QStringList display = {
        "CSIDL_ADMINTOOLS", "CSIDL_ALTSTARTUP", "CSIDL_APPDATA", "CSIDL_BITBUCKET", "CSIDL_COMMON_ADMINTOOLS",
        "CSIDL_COMMON_ALTSTARTUP", "CSIDL_COMMON_APPDATA", "CSIDL_COMMON_DESKTOPDIRECTORY", "CSIDL_COMMON_DOCUMENTS",
        "CSIDL_COMMON_FAVORITES", "CSIDL_COMMON_PROGRAMS", "CSIDL_COMMON_STARTMENU", "CSIDL_COMMON_STARTUP",
        "CSIDL_COMMON_TEMPLATES", "CSIDL_CONTROLS", "CSIDL_COOKIES", "CSIDL_DESKTOP", "CSIDL_DESKTOPDIRECTORY",
        "CSIDL_DRIVES", "CSIDL_FAVORITES", "CSIDL_FONTS", "CSIDL_HISTORY", "CSIDL_INTERNET", "CSIDL_INTERNET_CACHE",
        "CSIDL_LOCAL_APPDATA", "CSIDL_MYMUSIC", "CSIDL_MYPICTURES", "CSIDL_MYVIDEO", "CSIDL_NETHOOD",
        "CSIDL_NETWORK", "CSIDL_PERSONAL", "CSIDL_PRINTERS", "CSIDL_PRINTHOOD", "CSIDL_PROFILE",
        "CSIDL_PROGRAM_FILES", "CSIDL_PROGRAMS", "CSIDL_RECENT", "CSIDL_SENDTO", "CSIDL_STARTMENU",
        "CSIDL_STARTUP", "CSIDL_SYSTEM", "CSIDL_SYSTEMX86", "CSIDL_TEMPLATES", "CSIDL_WINDOWS",
    };
    QStringList reversed(display.rbegin(), display.rend());
    QStringList interleaved;
    for (qsizetype i = 0; i < display.size(); i += 2)
        interleaved << display[i];
    for (qsizetype i = 1; i < display.size(); i += 2)
        interleaved << display[i];
    for (const QStringList &adding : {reversed, interleaved}) {
        TComboBox box;
        box.setSorted(true);
        for (const QString &name : adding)
            box.setItemObject(box.addItem(name), display.indexOf(name));
        QStringList shown;
        for (int i = 0; i < box.itemCount(); ++i) {
            shown << box.itemText(i);
            EXPECT_EQ(box.itemObject(i), i) << box.itemText(i).toStdString();
        }
        EXPECT_EQ(shown, display);
    }
}

} // namespace
