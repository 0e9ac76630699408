// Closing the main window while a paste from its list is under way cancels the paste and waits
// for it: no half item stays behind and nothing is told afterwards.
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
        MainWindowFixture::TearDown();
        framework::PasteJob::setReportHookForTests(nullptr);
        shell::FileClipboard::clear();
    }
};

} // namespace

TEST_F(MainWindowPaste, ClosingTheWindowCancelsAPasteUnderWayAndLeavesNoHalfItem)
{
    testsupport::TempTree tree;
    tree.mkdir("src");
    tree.mkdir("dst");
    tree.write("src/big.bin", kBig);
    // Held inside the file until cancelled.
    framework::PasteJob::setReportHookForTests([](const shell::PasteProgress &p, const std::atomic<bool> &cancel) {
        if (p.bytesDone > 0 && p.bytesDone < kBig.size())
            for (int i = 0; i < 3000 && !cancel; ++i)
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

    form.reset();
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    EXPECT_EQ(testsupport::readFile(tree.path("src/big.bin")), kBig);
    QTest::qWait(50);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}
