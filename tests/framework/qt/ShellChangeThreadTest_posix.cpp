// The tree's change watch: the thread on its own, then the tree re-reading what it reports.
#include "ShellTreeTestSupport.h"
#include "TempTree.h"

#include "framework/ShellTreeModel.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using framework::TShellChangeThread;
using framework::TShellTreeView;
using shelltreetest::nodeFor;
using shelltreetest::selectedPath;

namespace {

// Counts the reports of a watch on the GUI thread, where the tree receives them.
struct ReportCounter : QObject {
    int reports = 0;
    explicit ReportCounter(TShellChangeThread &watch, bool handleAtOnce)
    {
        connect(&watch, &TShellChangeThread::changed, this, [this, &watch, handleAtOnce] {
            ++reports;
            if (handleAtOnce)
                watch.changeHandled();
        });
    }
};

// A folder "w" in a fresh temporary tree, prepared, then watched and its reports counted.
struct WatchedFolder {
    explicit WatchedFolder(bool handleAtOnce, const std::function<void(const testsupport::TempTree &)> &prepare = {})
    {
        files.mkdir("w");
        if (prepare)
            prepare(files);
        watch = std::make_unique<TShellChangeThread>(files.path("w"));
        counter = std::make_unique<ReportCounter>(*watch, handleAtOnce);
        watch->start();
    }
    bool reportsReach(int count) const
    {
        return QTest::qWaitFor([&] { return counter->reports >= count; }, 5000) && counter->reports == count;
    }

    testsupport::TempTree files;
    std::unique_ptr<TShellChangeThread> watch;
    std::unique_ptr<ReportCounter> counter;
};

struct ChangeCase {
    const char *what;
    std::function<void(const testsupport::TempTree &)> change; // done inside "w"
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.what;
}

class ChangeKinds : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(ChangeKinds, AreReported)
{
    WatchedFolder w(true, [](const testsupport::TempTree &files) {
        files.mkdir("w/sub");
        files.write("w/old.txt");
        files.mkdir("outside");
        files.write("outside/in.txt");
    });
    ASSERT_TRUE(w.watch->isWatching());
    GetParam().change(w.files);
    EXPECT_TRUE(w.reportsReach(1)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeKinds,
    ::testing::Values(
        ChangeCase{"file created", [](const testsupport::TempTree &f) { f.write("w/new.txt"); }},
        ChangeCase{"folder created", [](const testsupport::TempTree &f) { f.mkdir("w/newdir"); }},
        ChangeCase{"file deleted", [](const testsupport::TempTree &f) { ::unlink(f.path("w/old.txt").c_str()); }},
        ChangeCase{"folder deleted", [](const testsupport::TempTree &f) { ::rmdir(f.path("w/sub").c_str()); }},
        ChangeCase{"renamed inside",
                   [](const testsupport::TempTree &f) {
                       std::rename(f.path("w/old.txt").c_str(), f.path("w/renamed.txt").c_str());
                   }},
        ChangeCase{"moved in",
                   [](const testsupport::TempTree &f) {
                       std::rename(f.path("outside/in.txt").c_str(), f.path("w/in.txt").c_str());
                   }},
        ChangeCase{"moved out",
                   [](const testsupport::TempTree &f) {
                       std::rename(f.path("w/old.txt").c_str(), f.path("outside/old.txt").c_str());
                   }},
        ChangeCase{"the folder itself renamed",
                   [](const testsupport::TempTree &f) { std::rename(f.path("w").c_str(), f.path("w2").c_str()); }}));

TEST(ShellChangeThreadTest, WaitsUntilTheChangeIsHandledBeforeReportingAgain)
{
    WatchedFolder w(false);
    w.files.write("w/one");
    ASSERT_TRUE(w.reportsReach(1));
    w.files.write("w/two");
    w.files.write("w/three");
    QTest::qWait(400); // time enough for a watch that did not wait to report again
    EXPECT_EQ(w.counter->reports, 1);

    w.watch->changeHandled();
    EXPECT_TRUE(w.reportsReach(2)); // both changes, reported together
}

TEST(ShellChangeThreadTest, ChangesInsideSubFoldersAreNotReported)
{
    WatchedFolder w(true, [](const testsupport::TempTree &files) { files.mkdir("w/sub"); });
    w.files.write("w/sub/deep.txt");
    w.files.write("w/seen.txt"); // a change of the folder itself, behind the one below it
    ASSERT_TRUE(w.reportsReach(1));
    QTest::qWait(100);
    EXPECT_EQ(w.counter->reports, 1);
}

TEST(ShellChangeThreadTest, ABurstOfThousandsOfChangesComesAsAFewReports)
{
    WatchedFolder w(true);
    for (int i = 0; i < 5000; ++i)
        w.files.write("w/f" + std::to_string(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.counter->reports >= 1; }, 5000));
    QTest::qWait(500); // let the last of the burst arrive
    EXPECT_LT(w.counter->reports, 50);
}

TEST(ShellChangeThreadTest, EndsPromptlyWhateverItWaitsFor)
{
    testsupport::TempTree files;
    files.mkdir("w");
    {
        TShellChangeThread idle(files.path("w")); // waiting for a change
        idle.start();
    }
    {
        WatchedFolder unanswered(false); // waiting for its report to be handled
        unanswered.files.write("w/x");
        ASSERT_TRUE(unanswered.reportsReach(1));
    }
    {
        TShellChangeThread nowhere(files.path("missing")); // nothing to watch
        EXPECT_FALSE(nowhere.isWatching());
        nowhere.start();
    }
    SUCCEED(); // each destructor joined its thread
}

// The tree's side: what it does with the reports.
class TreeWatchTest : public ::testing::Test
{
protected:
    TreeWatchTest()
    {
        files.mkdir("w/sub/x");
        files.mkdir("v/inner");
        tree.setShellListView(&list);
        tree.setAutoRefresh(true);
        tree.loaded();
    }

    // Selects a folder the way the user does, which moves the watch there; the folder is shown
    // expanded (the way to one of its sub-folders was opened first).
    void userSelects(const std::string &folder, const std::string &subFolder)
    {
        tree.setPath(files.path(folder + "/" + subFolder + "/"));
        tree.setCurrentIndex(tree.selected().parent());
        ASSERT_EQ(selectedPath(tree), files.path(folder));
        ASSERT_TRUE(tree.isExpanded(tree.selected()));
        ASSERT_NE(tree.changeWatch(), nullptr);
        ASSERT_EQ(tree.changeWatch()->folderPath(), files.path(folder));
    }

    QStringList childNames(const QModelIndex &node) const
    {
        QStringList names;
        for (int row = 0; row < tree.shellModel()->rowCount(node); ++row)
            names << tree.shellModel()->index(row, 0, node).data().toString();
        return names;
    }

    testsupport::TempTree files;
    framework::TShellListView list;
    TShellTreeView tree;
};

TEST_F(TreeWatchTest, SeesFoldersComeAndGoKeepingExpansionAndSelection)
{
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    userSelects("w", "sub");
    const QModelIndex sub = nodeFor(tree, files.path("w/sub"));
    tree.expand(sub);
    tree.setTopItem(nodeFor(tree, files.path("w")));
    const QModelIndex topBefore = tree.indexAt(QPoint(1, 1));

    files.mkdir("w/a-new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("w/a-new")).isValid(); }, 5000));
    EXPECT_EQ(childNames(nodeFor(tree, files.path("w"))), (QStringList{"a-new", "sub"}));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
    EXPECT_TRUE(tree.isExpanded(nodeFor(tree, files.path("w/sub"))));
    EXPECT_EQ(tree.indexAt(QPoint(1, 1)), topBefore);

    ::rmdir(files.path("w/a-new").c_str());
    const QModelIndex w = nodeFor(tree, files.path("w"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childNames(w) == QStringList{"sub"}; }, 5000));
    EXPECT_TRUE(tree.isExpanded(nodeFor(tree, files.path("w/sub"))));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
}

TEST_F(TreeWatchTest, ABurstOfThousandsOfNewFoldersIsReadInAFewGoes)
{
    userSelects("w", "sub");
    QSignalSpy handled(&tree, &TShellTreeView::watchedChangeHandled);
    for (int i = 0; i < 3000; ++i)
        files.mkdir("w/n" + std::to_string(i));
    const QModelIndex w = nodeFor(tree, files.path("w"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.shellModel()->rowCount(w) == 3001; }, 20000));
    EXPECT_LT(handled.count(), 50);
    // The rows are in order.
    EXPECT_EQ(tree.shellModel()->index(0, 0, w).data().toString(), QStringLiteral("n0"));
    EXPECT_EQ(tree.shellModel()->index(2999, 0, w).data().toString(), QStringLiteral("n2999"));
    EXPECT_EQ(tree.shellModel()->index(3000, 0, w).data().toString(), QStringLiteral("sub"));
}

TEST_F(TreeWatchTest, MovingTheWatchEndsTheOldOne)
{
    userSelects("w", "sub");
    userSelects("v", "inner");
    EXPECT_EQ(tree.changeWatch()->folderPath(), files.path("v"));
    QSignalSpy handled(&tree, &TShellTreeView::watchedChangeHandled);
    files.mkdir("v/fresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("v/fresh")).isValid(); }, 5000));
    EXPECT_EQ(handled.count(), 1);
}

TEST_F(TreeWatchTest, TheSelectedFolderGoingAwaySelectsWhatRemains)
{
    userSelects("w", "sub");
    tree.setPath(files.path("w/sub/x/")); // the watch stays on w
    const QModelIndex w = nodeFor(tree, files.path("w"));
    std::filesystem::remove_all(files.path("w/sub"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childNames(w).isEmpty(); }, 5000));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
    EXPECT_EQ(shelltreetest::pathOf(list.folder()), files.path("w"));
}

TEST(TreeWatchLifetimeTest, ClosingWhileChangesPourInIsClean)
{
    testsupport::TempTree files;
    files.mkdir("w");
    for (int round = 0; round < 3; ++round) {
        auto tree = std::make_unique<TShellTreeView>();
        tree->setAutoRefresh(true);
        tree->loaded();
        tree->setPath(files.path("w/"));
        tree->setCurrentIndex(tree->selected().parent());
        tree->setCurrentIndex(tree->selected().model()->index(0, 0, tree->selected()));
        for (int i = 0; i < 300; ++i)
            files.mkdir("w/r" + std::to_string(round) + "-" + std::to_string(i));
        QCoreApplication::processEvents();
        tree.reset(); // joins the watch; a report still queued must find nothing
        QCoreApplication::processEvents();
    }
    SUCCEED();
}

} // namespace
