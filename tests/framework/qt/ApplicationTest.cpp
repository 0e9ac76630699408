// The application object on Qt: the error box, the event dispatch's error handling, the last
// guard of the event loop, the message pump, tasks posted from other threads and the main loop.
#include "framework/Events.h"
#include "framework/Exception.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/qt/ControlWidgets.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

using framework::TApplication;
using frameworktest::ErrorBoxRecorder;

namespace {

// Shows an error box for real and reads it before clicking OK.
struct ShownBox {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
};

ShownBox showAndRead(const std::function<void()> &show)
{
    ShownBox seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.format = box->textFormat();
        seen.modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
}

TEST(TApplication, ErrorBoxIsAModalStopBoxWithTheTitleAndOkShowingPlainText)
{
    TApplication *app = TApplication::instance();
    const ShownBox box = showAndRead([&] { app->showErrorBox("a <b>message</b>"); });
    EXPECT_EQ(box.caption.toStdString(), app->Title());
    EXPECT_EQ(box.text, QStringLiteral("a <b>message</b>."));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(box.modal);
}

TEST(TApplication, ShowsMessagesThatAreNotValidUtf8Readably)
{
    const ShownBox box = showAndRead([] {
        TApplication::instance()->handleException(framework::EInvalidPath("Pfad: \"/tmp/M\xFCller/\""));
    });
    EXPECT_EQ(box.text, QString::fromUtf8("Pfad: \"/tmp/M\xC3\xBCller/\""));
}

TEST(TApplication, TheTitleIsTheProgramsName)
{
    // The test program's file name, as the program's own would give "vireldo".
    EXPECT_EQ(TApplication::instance()->Title(),
              TApplication::titleFromProgramFile(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_FALSE(TApplication::instance()->Title().empty());
}

TEST(DispatchEvent, BeforeTheNativeWindowTheErrorReachesTheCallerAfterwardsTheErrorBox)
{
    ErrorBoxRecorder recorder;
    framework::TForm window;
    auto *edit = new framework::TEdit(&window);
    int runs = 0;
    edit->OnChange = [&](framework::TObject *) {
        ++runs;
        throw framework::EInvalidPath("Fehler beim Festlegen des Pfades: \"/x/\"");
    };

    ASSERT_FALSE(edit->HandleAllocated());
    EXPECT_THROW(edit->setText("/x/"), framework::EInvalidPath);
    EXPECT_TRUE(recorder.boxes.empty());

    window.Show();
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_NO_THROW(edit->setText("/y/"));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, TApplication::instance()->Title());
    EXPECT_EQ(recorder.boxes[0].second, "Fehler beim Festlegen des Pfades: \"/x/\"");
}

TEST(DispatchEvent, CatchesErrorsOfAnyTypeOnceTheWindowExists)
{
    ErrorBoxRecorder recorder;
    framework::TForm window;
    window.Show();
    framework::dispatchEvent(&window, [] { throw 42; });
    framework::dispatchEvent(&window, [] { throw std::runtime_error("plain"); });
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_FALSE(recorder.boxes[0].second.empty());
    EXPECT_EQ(recorder.boxes[1].second, "plain.");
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
    EXPECT_EQ(recorder.boxes[0].second, "from an event.");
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
    EXPECT_EQ(recorder.boxes[0].second, "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)");
    form.Show(); // and the window is shown all the same
    EXPECT_TRUE(framework::qt::widgetOf(&form)->isVisible());
}

TEST(TApplication, ProcessMessagesHandlesWhatIsWaitingAndReturns)
{
    int delivered = 0;
    QTimer::singleShot(0, [&] { ++delivered; });
    TApplication::instance()->ProcessMessages();
    EXPECT_EQ(delivered, 1);
}

TEST(TApplication, TasksPostedFromAnyThreadRunOnTheGuiThreadInOrderAndTheirErrorsEndInTheErrorBox)
{
    ErrorBoxRecorder recorder;
    std::vector<int> ran;
    std::vector<bool> onGuiThread;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            TApplication::instance()->post([&, i] {
                ran.push_back(i);
                onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            });
        }
        TApplication::instance()->post([] { throw framework::Exception("posted"); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()); // nothing runs before the GUI thread handles its messages
    TApplication::instance()->ProcessMessages();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onGuiThread, (std::vector<bool>{true, true, true}));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, "posted.");
}

// The change watch posts while the GUI thread is busy with its own messages, with no join or other
// meeting point between the two. Under ThreadSanitizer this fails if the posted task reaches the
// GUI thread through anything the checker cannot see.
TEST(TApplication, ATaskPostedWhileTheGuiThreadWaitsRunsThereWithoutAnyOtherHandOff)
{
    constexpr int tasks = 20;
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < tasks; ++i)
            TApplication::instance()->post([&] { ++ran; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran == tasks; }, 10'000));
    worker.join();
}

TEST(TApplication, RunShowsTheMainFormAndReturnsWhenItIsClosed)
{
    framework::TForm form;
    form.setCaption("Main");
    bool shownWhileRunning = false;
    QTimer::singleShot(0, [&] {
        QWidget *window = framework::qt::widgetOf(&form);
        shownWhileRunning = window->isVisible();
        window->close();
    });
    TApplication::instance()->Run(form);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(framework::qt::widgetOf(&form)->isVisible());
}

TEST(TApplication, TheBusyPointerCoversTheApplicationWhileABusyScopeLasts)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        framework::BusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            framework::BusyCursor inner;
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr); // still busy: the outer scope lasts
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
