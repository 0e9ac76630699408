#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using framework::TApplication;
using frameworktest::ErrorBoxRecorder;

namespace {

TEST(TApplication, TitleIsTheProgramFileNameWithoutFolderAndExtensionTheRestInLowerCase)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/usr/bin/ABC.EXE", "Abc"},
        {"ABC.EXE", "Abc"},
        {"/opt/vireldo/vireldo", "vireldo"}, // the first character stays as it is
        {"/opt/vireldo/Vireldo", "Vireldo"},
        {"/tmp/My.Tool.BIN", "My.tool"},     // only the last extension goes
        {"X.EXE", "X"},
        {"/a/\xC3\x84RGER.exe", "\xC3\x84rger"},
        {"/a/.hidden", ".hidden"},
    };
    for (const auto &[file, title] : cases)
        EXPECT_EQ(TApplication::titleFromProgramFile(QString::fromUtf8(file)), QString::fromUtf8(title)) << file;
}

TEST(TApplication, ErrorBoxTextGetsAFullStopWhenTheMessageEndsAfterOneInCodeOrder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Listenindex \xC3\xBC" "berschreitet das Maximum (-1)", "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)"},
        {"ends in a letter", "ends in a letter."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a colon:", "ends in a colon:."},
        {"ends in a slash/", "ends in a slash/."},
        {"umlaut \xC3\xBC", "umlaut \xC3\xBC."},
        {"already.", "already."},
        {"bang!", "bang!"},
        {"blank ", "blank "},
        {"dash-", "dash-"},
        {"Fehler beim Festlegen des Pfades: \"/gone/\"", "Fehler beim Festlegen des Pfades: \"/gone/\""},
        {"", ""},
    };
    for (const auto &[message, text] : cases)
        EXPECT_EQ(TApplication::errorBoxText(QString::fromUtf8(message)), QString::fromUtf8(text)) << message;
}

TEST(TApplication, ErrorBoxIsAModalStopBoxWithTheTitleAndOk)
{
    auto *app = TApplication::instance();
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    app->showErrorBox(QStringLiteral("a <b>message</b>"));
    EXPECT_EQ(caption, app->title());
    EXPECT_EQ(text, QStringLiteral("a <b>message</b>."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(modal);
}

TEST(TApplication, ShowsMessagesThatAreNotValidUtf8Readably)
{
    ErrorBoxRecorder recorder;
    TApplication::instance()->handleException(framework::EInvalidPath("Pfad: \"/tmp/M\xFCller/\""));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, QString::fromUtf8("Pfad: \"/tmp/M\xC3\xBCller/\""));
}

TEST(DispatchEvent, BeforeTheNativeWindowTheErrorReachesTheCallerAfterwardsTheErrorBox)
{
    ErrorBoxRecorder recorder;
    QWidget window;
    auto *edit = new framework::TEdit(&window);
    int runs = 0;
    edit->OnChange = [&](framework::TObject *) {
        ++runs;
        throw framework::EInvalidPath("Fehler beim Festlegen des Pfades: \"/x/\"");
    };

    ASSERT_FALSE(framework::HandleAllocated(edit));
    EXPECT_THROW(edit->setText8("/x/"), framework::EInvalidPath);
    EXPECT_TRUE(recorder.boxes.empty());

    window.show();
    ASSERT_TRUE(framework::HandleAllocated(edit));
    EXPECT_NO_THROW(edit->setText8("/y/"));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, TApplication::instance()->title());
    EXPECT_EQ(recorder.boxes[0].second, QStringLiteral("Fehler beim Festlegen des Pfades: \"/x/\""));
}

TEST(DispatchEvent, CatchesErrorsOfAnyTypeOnceTheWindowExists)
{
    ErrorBoxRecorder recorder;
    QWidget window;
    window.show();
    framework::dispatchEvent(&window, [] { throw 42; });
    framework::dispatchEvent(&window, [] { throw std::runtime_error("plain"); });
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_FALSE(recorder.boxes[0].second.isEmpty());
    EXPECT_EQ(recorder.boxes[1].second, QStringLiteral("plain."));
}

TEST(DispatchEvent, NoErrorCrossesQtsEventDelivery)
{
    ErrorBoxRecorder recorder;
    class Throwing : public QObject
    {
    protected:
        bool event(QEvent *) override { throw framework::Exception("from an event"); }
    } receiver;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, QStringLiteral("from an event."));
}

TEST(TForm, AnErrorInOnCreateShowsTheErrorBoxAndTheStartGoesOn)
{
    ErrorBoxRecorder recorder;
    framework::TForm form;
    bool before = false;
    form.OnCreate = [&](framework::TObject *sender) {
        EXPECT_EQ(sender, &form);
        before = true;
        throw framework::EListError::indexOutOfRange(-1);
    };
    EXPECT_NO_THROW(form.doCreate());
    EXPECT_TRUE(before);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, QString::fromUtf8("Listenindex \xC3\xBC" "berschreitet das Maximum (-1)"));
    form.show(); // and the window is shown all the same
    EXPECT_TRUE(form.isVisible());
}

TEST(TApplication, ProcessMessagesHandlesWhatIsWaitingAndReturns)
{
    int delivered = 0;
    QTimer::singleShot(0, [&] { ++delivered; });
    TApplication::instance()->processMessages();
    EXPECT_EQ(delivered, 1);
}

} // namespace
