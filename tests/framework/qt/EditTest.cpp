// The edit box on Qt: its change event, its 8-bit text, its click and how the focus selects.
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/qt/ControlWidgets.h"
#include "framework/qt/Text.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

using framework::TEdit;
using framework::qt::lineEditOf;

namespace {

// Checks an edit box against the QLineEdit that shows it, either by setting its text from code or
// by sending key, mouse and focus events to the widget. The box keeps the bytes it was given,
// while the widget shows them decoded; typed text comes back from the box as UTF-8. Handlers count
// the events or record the text, so a test sees how often an event came as well as what it found.
TEST(TEdit, RaisesOnChangeForEveryByteWiseChangeAndNeverForTheSameText)
{
    struct Write
    {
        std::string text;
        bool changes;
    };
    // The order matters: each text is compared with the one written before it, and the first with
    // the empty text of a new box. The second empty text, for instance, raises nothing only
    // because the one above it was empty too.
    const std::vector<Write> writes = {
        {"/home/user/", true},
        {"/home/user/", false},
        {"/HOME/user/", true},  // case counts
        {"/HOME/user//", true}, // one more byte
        {"", true},
        {"", false},
        {"\xC3\xA9", true},
        {"\xE9", true},         // the same letter in another encoding is another text
        {"\xE9", false},
    };
    // The whole sequence runs twice, with a new box each time: on a form that is not shown and on
    // one that is.
    for (bool shown : {false, true}) {
        framework::TForm window;
        auto *edit = new TEdit(&window);
        if (shown)
            window.Show();
        int events = 0;
        std::string seen;
        edit->OnChange = [&](framework::TObject *sender) {
            ++events;
            seen = static_cast<TEdit *>(sender)->Text(); // the new text is in place already
        };
        for (const Write &w : writes) {
            const int before = events;
            edit->setText(w.text);
            // The difference from before must be exactly one, so a change raised twice fails as
            // well.
            EXPECT_EQ(events - before, w.changes ? 1 : 0) << '"' << w.text << "\" shown " << shown;
            EXPECT_EQ(edit->Text(), w.text);
            if (w.changes) {
                EXPECT_EQ(seen, w.text);
            }
            EXPECT_EQ(lineEditOf(edit)->text(), framework::qt::fromText8(w.text));
        }
    }
}

TEST(TEdit, KeepsTheBytesAndShowsTextThatIsNotUtf8Readably)
{
    framework::TForm window;
    TEdit edit(&window);
    // Valid and invalid sequences are mixed in one text: \xFC, \x80 and \xFF do not form UTF-8 and
    // are shown one by one, while \xC3\xA9 between them is still read as one letter.
    const std::string bytes = "/tmp/M\xFCller \x80 \xC3\xA9/\xFF";
    edit.setText(bytes);
    EXPECT_EQ(edit.Text(), bytes);
    EXPECT_EQ(lineEditOf(&edit)->text(), QString::fromUtf8("/tmp/M\xC3\xBCller \xE2\x82\xAC \xC3\xA9/\xC3\xBF"));
}

TEST(TEdit, WhatTheUserTypesIsTheTextAsUtf8AndRaisesOnChange)
{
    framework::TForm window;
    auto *edit = new TEdit(&window);
    edit->setBounds(0, 0, 200, 21);
    window.Show();
    std::vector<std::string> seen;
    edit->OnChange = [&](framework::TObject *) { seen.push_back(edit->Text()); };
    QLineEdit *line = lineEditOf(edit);
    line->setFocus();
    QTest::keyClick(line, 'a');
    // The event has no key code and carries only its text, which is what the field inserts.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xC3\xA9")); // beyond QTest's keys
    QCoreApplication::sendEvent(line, &accented);
    EXPECT_EQ(edit->Text(), "a\xC3\xA9");
    // One event for each key, each with the text as it stood after that key.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a\xC3\xA9"}));

    edit->setReadOnly(true);
    EXPECT_TRUE(line->isReadOnly());
    QTest::keyClicks(line, "x");
    EXPECT_EQ(edit->Text(), "a\xC3\xA9"); // a read-only box takes no typing
}

TEST(Text, DecodesValidUtf8AndShowsEveryOtherByteAsItsWindows1252Character)
{
    // Each pair holds the bytes and, as UTF-8, what must be shown. In the last one \xE2\x82 starts
    // a sequence of three bytes but lacks the third, so both bytes are shown as characters of
    // their own.
    const std::pair<const char *, const char *> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}, // 2, 3 and 4 bytes
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},             // Latin-1 letters
        {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},           // the Windows-1252 range
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},               // an overlong '/' is no slash
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // an encoded surrogate
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},           // cut short at the end
    };
    for (const auto &[bytes, shown] : cases)
        EXPECT_EQ(framework::qt::fromText8(bytes), QString::fromUtf8(shown)) << bytes;
}

TEST(TEdit, ClickIsALeftPressAndReleaseInsideAndADoubleClickIsOneClick)
{
    framework::TForm window;
    auto *edit = new TEdit(&window);
    edit->setBounds(10, 10, 200, 21);
    window.Show();
    int clicks = 0;
    edit->OnClick = [&](framework::TObject *) { ++clicks; };
    using namespace frameworktest;
    QLineEdit *line = lineEditOf(edit);
    const QPoint inside(20, 10);

    press(line, inside);
    release(line, inside);
    EXPECT_EQ(clicks, 1);

    press(line, inside);
    // The box is 200 wide, so x = 300 lies outside it and the release does not complete a click.
    release(line, QPoint(300, 10)); // released outside
    EXPECT_EQ(clicks, 1);

    press(line, inside, Qt::RightButton);
    release(line, inside, Qt::RightButton);
    EXPECT_EQ(clicks, 1);

    doubleClick(line, inside);
    // The count goes from 1 to 2: the second press of the double click adds no click of its own.
    EXPECT_EQ(clicks, 2);
}

TEST(TEdit, SelectsTheWholeTextWhenFocusedOtherThanByTheMouseAndHidesTheSelectionWithoutFocus)
{
    framework::TForm window;
    auto *edit = new TEdit(&window);
    auto *other = new TEdit(&window);
    edit->setBounds(0, 0, 200, 21);
    other->setBounds(0, 40, 200, 21);
    // A read-only box takes no typing but still has to select its text when it gets the focus.
    edit->setReadOnly(true);
    edit->setText("/home/user/");
    window.Show();
    QApplication::setActiveWindow(framework::qt::widgetOf(&window));
    QLineEdit *line = lineEditOf(edit);

    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason,
                                   Qt::ActiveWindowFocusReason, Qt::ShortcutFocusReason}) {
        other->SetFocus();
        // Makes sure that the selection is gone without the focus, so the one found below is new
        // for each reason.
        ASSERT_FALSE(line->hasSelectedText());
        line->setFocus(reason);
        EXPECT_EQ(line->selectedText(), QStringLiteral("/home/user/")) << reason;
        EXPECT_TRUE(edit->Focused());
    }

    other->SetFocus();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_TRUE(line->hasFocus());
    // A mouse click places the caret and must not select the whole text.
    EXPECT_FALSE(line->hasSelectedText());
}

} // namespace
