// Closing the main window while a paste from its list is under way cancels the paste and does
// not wait for it, even while the file system holds it in a call: no half item stays behind and
// nothing is told afterwards.
#include "MainWindowFixture.h"

#include "framework/PasteJob.h"
#include "framework/TShellListView.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/DesktopCommands.h"

#include "shell/Namespace.h"
#include "shell/qt/FileClipboard.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string kBig((std::size_t(3) << 20) + 4321, 'm');

class MainWindowPaste : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        release = true;
        EXPECT_TRUE(testsupport::eventually([] { return framework::PasteJob::workersUnderWay() == 0; }));
        MainWindowFixture::TearDown();
        framework::PasteJob::setReportHookForTests(nullptr);
        shell::FileClipboard::clear();
    }
    std::atomic<bool> release{false};
};

} // namespace

TEST_F(MainWindowPaste, ClosingTheWindowCancelsAPasteUnderWayAndLeavesNoHalfItem)
{
    testsupport::TempTree tree;
    tree.mkdir("src");
    tree.mkdir("dst");
    tree.write("src/big.bin", kBig);
    // Held inside the file, deaf to the cancel, as a write into a hung file system is.
    framework::PasteJob::setReportHookForTests([this](const shell::PasteProgress &p, const std::atomic<bool> &) {
        if (p.bytesDone > 0 && p.bytesDone < kBig.size())
            for (int i = 0; i < 3000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    shell::FileClipboard::put({tree.path("src/big.bin")}, false);
    const auto target = shell::Namespace::parsePath(tree.path("dst"));
    ASSERT_TRUE(target);
    int refreshes = 0;
    QWidget *list = framework::qt::widgetOf(form->ShellListView1);
    framework::qt::carryOutOnDesktop(shell::CommandRole::Paste, {*target}, list, [&] { ++refreshes; });
    framework::qt::BackgroundPaste *paste = framework::qt::BackgroundPaste::running(window());
    ASSERT_TRUE(paste) << "the paste belongs to the main window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return paste->progressWindow() && paste->progressWindow()->isVisible(); }, 30000));

    form.reset(); // returns while the paste is still held
    EXPECT_EQ(framework::PasteJob::workersUnderWay(), 1);
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    release = true;
    ASSERT_TRUE(testsupport::eventually([] { return framework::PasteJob::workersUnderWay() == 0; }));
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("dst"))) << "the half copy stayed";
    EXPECT_EQ(testsupport::readFile(tree.path("src/big.bin")), kBig);
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}
