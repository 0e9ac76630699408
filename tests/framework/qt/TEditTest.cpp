/*
 * Checks an edit field that keeps its text as bytes and shows it as a QString. The tests write
 * through setText8(), then compare text8() for the kept bytes and text() for the readable form;
 * the decoding is also tested by itself through fromText8(). Mouse and focus changes are played on
 * the widget to pin down when OnClick is raised and when the text is selected.
 */
#include "framework/TEdit.h"
#include "framework/Text8.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

using framework::TEdit;

namespace {

TEST(TEdit, RaisesOnChangeForEveryByteWiseChangeAndNeverForTheSameText)
{
    struct Write
    {
        std::string text;
        bool changes;
    };
    // The rows run in order on one edit, and each expectation depends on the text that the row
    // before left there.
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
    for (bool shown : {false, true}) {
        QWidget window;
        auto *edit = new TEdit(&window);
        if (shown)
            window.show();
        int events = 0;
        std::string seen;
        edit->OnChange = [&](framework::TObject *sender) {
            ++events;
            seen = static_cast<TEdit *>(sender)->text8(); // the new text is in place already
        };
        for (const Write &w : writes) {
            const int before = events;
            edit->setText8(w.text);
            EXPECT_EQ(events - before, w.changes ? 1 : 0) << '"' << w.text << "\" shown " << shown;
            EXPECT_EQ(edit->text8(), w.text);
            if (w.changes) {
                EXPECT_EQ(seen, w.text);
            }
        }
    }
}

TEST(TEdit, KeepsTheBytesAndShowsTextThatIsNotUtf8Readably)
{
    TEdit edit;
    const std::string bytes = "/tmp/M\xFCller \x80 \xC3\xA9/\xFF";
    edit.setText8(bytes);
    EXPECT_EQ(edit.text8(), bytes);
    // Decoding is decided sequence by sequence: FC, 80 and FF stand alone and become one character
    // each, while the valid pair C3 A9 stays one letter. A lone FC and the pair C3 BC would look
    // alike here, so text8() cannot be rebuilt from text().
    EXPECT_EQ(edit.text(), QString::fromUtf8("/tmp/M\xC3\xBCller \xE2\x82\xAC \xC3\xA9/\xC3\xBF"));
}

TEST(Text8, DecodesValidUtf8AndShowsEveryOtherByteAsItsWindows1252Character)
{
    // A refused sequence falls back byte by byte, so ED A0 80 turns into three characters and not
    // into one replacement mark.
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
        EXPECT_EQ(framework::fromText8(bytes), QString::fromUtf8(shown)) << bytes;
}

TEST(TEdit, ClickIsALeftPressAndReleaseInsideAndADoubleClickIsOneClick)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    edit->setGeometry(10, 10, 200, 21);
    window.show();
    int clicks = 0;
    edit->OnClick = [&](framework::TObject *) { ++clicks; };
    using namespace frameworktest;
    const QPoint inside(20, 10);

    press(edit, inside);
    release(edit, inside);
    EXPECT_EQ(clicks, 1);

    press(edit, inside);
    release(edit, QPoint(300, 10)); // released outside
    EXPECT_EQ(clicks, 1);

    press(edit, inside, Qt::RightButton);
    release(edit, inside, Qt::RightButton);
    EXPECT_EQ(clicks, 1);

    doubleClick(edit, inside);
    EXPECT_EQ(clicks, 2);
}

TEST(TEdit, SelectsTheWholeTextWhenFocusedOtherThanByTheMouseAndHidesTheSelectionWithoutFocus)
{
    QWidget window;
    auto *edit = new TEdit(&window);
    auto *other = new TEdit(&window);
    other->move(0, 40);
    edit->setReadOnly(true);
    edit->setText8("/home/user/");
    window.show();
    // Qt gives keyboard focus only within the active window; without this, hasFocus() could stay
    // false.
    QApplication::setActiveWindow(&window);

    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason,
                                   Qt::ActiveWindowFocusReason, Qt::ShortcutFocusReason}) {
        // Focus has to leave first, as setFocus() on a widget that already has it does nothing.
        // From the second round on, this also shows that the last selection is gone.
        other->setFocus();
        ASSERT_FALSE(edit->hasSelectedText());
        edit->setFocus(reason);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("/home/user/")) << reason;
    }

    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 10));
    // Proves that the click did move the focus, so the missing selection below is not due to a
    // lack of focus.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
}

} // namespace
