// A paste from the context menu runs beside the window: the window keeps answering, a progress
// window shows when it takes a while, Cancel leaves no half item and answers at once also when
// the file system holds the paste in a call, and the problems come in one box at the end.
#include "framework/PasteJob.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/PasteProgressWindow.h"
#include "framework/qt/DesktopCommands.h"

#include "shell/Namespace.h"
#include "shell/qt/FileClipboard.h"

#include "FileProbes.h"
#include "FrameworkTestSupport.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

using framework::PasteJob;
using framework::qt::BackgroundPaste;
using framework::qt::PasteProgressWindow;
using shell::FileClipboard;
using shell::PasteProgress;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

constexpr int kPatience = 30000; // ms: waits for a condition, never a measure of speed
const std::string kBig((std::size_t(3) << 20) + 777, 'x');

// Waits on the paste's thread until the test lets go, or the paste is cancelled.
void waitFor(const std::atomic<bool> &release, const std::atomic<bool> &cancel)
{
    for (int i = 0; i < kPatience / 5 && !release && !cancel; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class PasteInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.mkdir("src");
        tree.mkdir("dst");
        tree.write("src/small.txt", "small");
        tree.write("src/big.bin", kBig);
        window->show();
        FileClipboard::clear();
    }
    void TearDown() override
    {
        window.reset();
        release = true;
        // An abandoned paste's worker ends before the flags its hook reads and the tree go.
        EXPECT_TRUE(QTest::qWaitFor([] { return PasteJob::workersUnderWay() == 0; }, kPatience));
        PasteJob::setReportHookForTests(nullptr);
        FileClipboard::clear();
    }

    // Holds the paste once part of big.bin is copied.
    void holdInsideTheBigFile()
    {
        PasteJob::setReportHookForTests([this](const PasteProgress &p, const std::atomic<bool> &cancel) {
            if (p.currentName.ends_with("big.bin") && p.bytesDone > 5 && p.bytesDone < 5 + kBig.size())
                waitFor(release, cancel);
        });
    }
    // The same, deaf to the cancel: a write that a hung file system does not answer.
    void holdInsideTheBigFileWhateverTheCancel()
    {
        PasteJob::setReportHookForTests([this](const PasteProgress &p, const std::atomic<bool> &) {
            if (p.currentName.ends_with("big.bin") && p.bytesDone > 0 && p.bytesDone < kBig.size())
                waitFor(release, std::atomic<bool>{false});
        });
    }
    void paste(const std::vector<std::string> &relative)
    {
        std::vector<std::string> paths;
        for (const std::string &path : relative)
            paths.push_back(tree.path(path));
        FileClipboard::put(paths, false);
        const auto target = shell::Namespace::parsePath(tree.path("dst"));
        ASSERT_TRUE(target);
        framework::qt::carryOutOnDesktop(shell::CommandRole::Paste, {*target}, window.get(), refresh);
    }
    bool running() const { return window && BackgroundPaste::running(window.get()); }
    bool waitForTheEnd() { return QTest::qWaitFor([this] { return !running(); }, kPatience); }
    PasteProgressWindow *progressWindow() const
    {
        BackgroundPaste *paste = BackgroundPaste::running(window.get());
        return paste ? paste->progressWindow() : nullptr;
    }
    QString label(const char *name) const { return progressWindow()->findChild<QLabel *>(name)->text(); }
    std::vector<std::string> errors() const { return recorder.texts(); }

    TempTree tree;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::function<void()> refresh = [this] { ++refreshes; };
    int refreshes = 0;
    std::atomic<bool> release{false};
    frameworktest::ErrorBoxRecorder recorder;
};

} // namespace

TEST_F(PasteInWindow, ALongPasteShowsItsProgressAndCancelLeavesNoHalfItem)
{
    holdInsideTheBigFile();
    paste({"src/small.txt", "src/big.bin"});
    ASSERT_TRUE(running()) << "the paste returned only when done";
    EXPECT_EQ(progressWindow(), nullptr); // not at once: a short paste shows none

    // The window answers while the paste is held inside the big file.
    bool answered = false;
    QTimer::singleShot(0, window.get(), [&] { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return progressWindow() && progressWindow()->isVisible(); }, kPatience));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(progressWindow()->isModal());
    ASSERT_TRUE(QTest::qWaitFor([this] { return label("items") == "1 of 2 items"; }, kPatience))
        << label("items").toStdString();
    EXPECT_TRUE(label("current").endsWith("big.bin")) << label("current").toStdString();
    EXPECT_TRUE(label("bytes").contains(" of ")) << label("bytes").toStdString();
    const int bar = progressWindow()->findChild<QProgressBar *>("bar")->value();
    EXPECT_GT(bar, 0);
    EXPECT_LT(bar, PasteProgressWindow::kBarSteps);

    auto *cancel = progressWindow()->findChild<QPushButton *>("cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_TRUE(waitForTheEnd());

    // The item done before the cancel stays; the half-copied one is gone; the sources are whole.
    EXPECT_EQ(readFile(tree.path("dst/small.txt")), "small");
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    EXPECT_EQ(readFile(tree.path("src/big.bin")), kBig);
    EXPECT_EQ(readFile(tree.path("src/small.txt")), "small");
    EXPECT_TRUE(errors().empty()) << errors().front(); // a cancel is no error
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(FileClipboard::holdsFiles());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<PasteProgressWindow *>().isEmpty()); // the progress window has gone
}

TEST_F(PasteInWindow, TheProblemsComeInOneBoxAtTheEnd)
{
    paste({"src/gone-1.txt", "src/small.txt", "src/gone-2.txt"});
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("gone-1.txt"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("gone-2.txt"), std::string::npos) << errors()[0];
    EXPECT_EQ(readFile(tree.path("dst/small.txt")), "small");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PasteInWindow, OnePasteAtATimeAndClosingTheWindowCancelsIt)
{
    holdInsideTheBigFile();
    paste({"src/big.bin"});
    ASSERT_TRUE(running());
    // A second paste into the same window waits its turn, with a word why.
    paste({"src/small.txt"});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("another paste"), std::string::npos) << errors()[0];
    ASSERT_TRUE(QTest::qWaitFor([this] { return progressWindow() && progressWindow()->isVisible(); }, kPatience));

    // The window goes while the paste is held half-way: it is cancelled.
    window.reset();
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/small.txt")));
    EXPECT_EQ(readFile(tree.path("src/big.bin")), kBig);
    QTest::qWait(50); // the end the paste's thread posted finds nobody to tell
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(errors().size(), 1u);
}

TEST(PasteProgressWindowBar, FollowsBytesElseItemsAndStaysInRange)
{
    const struct {
        PasteProgress progress;
        int expected;
    } cases[] = {
        {{}, 0},
        {{0, 4, 50, 100, {}}, 500},
        {{1, 4, 0, 0, {}}, 250},
        {{4, 4, 150, 100, {}}, PasteProgressWindow::kBarSteps}, // the sources grew meanwhile
        {{0, 1, std::uint64_t(1) << 62, std::uint64_t(1) << 63, {}}, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasteProgressWindow::barPosition(c.progress), c.expected)
            << c.progress.bytesDone << "/" << c.progress.bytesTotal;
}

TEST_F(PasteInWindow, ACancelTheFileSystemCannotHearYetSaysWhatItHoldsAndLetsTheWindowGo)
{
    holdInsideTheBigFileWhateverTheCancel();
    paste({"src/big.bin"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return progressWindow() && progressWindow()->isVisible(); }, kPatience));
    auto *button = progressWindow()->findChild<QPushButton *>("cancel");
    auto *held = progressWindow()->findChild<QLabel *>("held");
    EXPECT_FALSE(held->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return held->isVisible(); }, kPatience));
    EXPECT_TRUE(held->text().startsWith("The file system still holds \"")) << held->text().toStdString();
    EXPECT_TRUE(held->text().contains(QString::fromStdString(tree.path("src/big.bin")))) << held->text().toStdString();
    EXPECT_GE(held->height(), held->heightForWidth(held->width())) << "the words are cut off";
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Close");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(progressWindow()->isVisible()); // it goes; the paste stops on its own
    ASSERT_TRUE(running());
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    paste({"src/small.txt"}); // the held one still counts, and the box says why
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("is cancelled, but the file system has not given it back yet"), std::string::npos)
        << errors()[0];
    recorder.boxes.clear();

    release = true; // the call returns
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("dst"))) << "the half copy stayed";
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(refreshes, 1);
}

TEST(PasteProgressWindowHeld, NamesTheItemOrSaysNothingAnsweredYet)
{
    EXPECT_EQ(PasteProgressWindow::heldText("/mnt/share/report.pdf"),
              "The file system still holds \"/mnt/share/report.pdf\". The paste is cancelled; what it made of that item "
              "goes once the file system answers.");
    EXPECT_TRUE(PasteProgressWindow::heldText("").startsWith("The file system has not answered yet. "));
}
