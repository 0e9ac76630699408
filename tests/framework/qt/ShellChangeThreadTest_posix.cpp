// The tree's change watch: the thread on its own, then the tree re-reading what it reports.
#include "ShellTreeTestSupport.h"
#include "TempTree.h"

#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using framework::ShellTreeNode;
using framework::TShellChangeThread;
using framework::TShellTreeView;
using shelltreetest::indexOf;
using shelltreetest::nodeFor;
using shelltreetest::selectedPath;
using shelltreetest::viewOf;

namespace {

// A folder "w" in a fresh temporary tree, prepared, then watched; its reports are counted on the
// GUI thread, where the tree receives them.
struct WatchedFolder {
    explicit WatchedFolder(bool handleAtOnce, const std::function<void(const testsupport::TempTree &)> &prepare = {})
    {
        files.mkdir("w");
        if (prepare)
            prepare(files);
        watch = std::make_unique<TShellChangeThread>(files.path("w"), [this, handleAtOnce](const framework::FolderChange &) {
            ++reports;
            if (handleAtOnce)
                watch->changeHandled();
        });
    }
    bool reportsReach(int count) const
    {
        return QTest::qWaitFor([&] { return reports >= count; }, 5000) && reports == count;
    }

    testsupport::TempTree files;
    int reports = 0;
    std::unique_ptr<TShellChangeThread> watch;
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
    EXPECT_EQ(w.reports, 1);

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
    EXPECT_EQ(w.reports, 1);
}

TEST(ShellChangeThreadTest, ABurstOfThousandsOfChangesComesAsAFewReports)
{
    WatchedFolder w(true);
    for (int i = 0; i < 5000; ++i)
        w.files.write("w/f" + std::to_string(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.reports >= 1; }, 5000));
    QTest::qWait(500); // let the last of the burst arrive
    EXPECT_LT(w.reports, 50);
}

TEST(ShellChangeThreadTest, EndsPromptlyWhateverItWaitsFor)
{
    using Clock = std::chrono::steady_clock;
    const auto endsWithin = [](const std::function<void()> &end) {
        const auto start = Clock::now();
        end();
        return Clock::now() - start < std::chrono::seconds(2);
    };
    testsupport::TempTree files;
    files.mkdir("w");
    auto idle = std::make_unique<TShellChangeThread>(files.path("w"), [](const framework::FolderChange &) {}); // waiting for a change
    ASSERT_TRUE(idle->isWatching());
    EXPECT_TRUE(endsWithin([&] { idle.reset(); }));

    auto unanswered = std::make_unique<WatchedFolder>(false); // waiting for its report to be handled
    unanswered->files.write("w/x");
    ASSERT_TRUE(unanswered->reportsReach(1));
    EXPECT_TRUE(endsWithin([&] { unanswered.reset(); }));

    auto nowhere = std::make_unique<TShellChangeThread>(files.path("missing"), [](const framework::FolderChange &) {}); // nothing to watch
    EXPECT_FALSE(nowhere->isWatching());
    EXPECT_TRUE(endsWithin([&] { nowhere.reset(); }));
}

TEST(ShellChangeThreadTest, AReportOnItsWayWhenTheWatchEndsNeverRuns)
{
    testsupport::TempTree files;
    files.mkdir("w");
    // The report holds a copy of the handler, and with it a share of this token: one share here,
    // one in the watch, one in each report on its way to the GUI thread.
    const auto token = std::make_shared<int>(0);
    int reports = 0;
    auto watch = std::make_unique<TShellChangeThread>(files.path("w"), [token, &reports](const framework::FolderChange &) { ++reports; });
    ASSERT_EQ(token.use_count(), 2);
    files.write("w/x");
    // The report is posted, not yet run: the GUI thread has not handled its messages since.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (token.use_count() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(token.use_count(), 3) << "no report came on its way";

    watch.reset(); // joins the thread
    EXPECT_EQ(token.use_count(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);          // the report found its watch gone
    EXPECT_EQ(token.use_count(), 1); // and it is gone itself
}

// The tree's side: what it does with the reports.
class TreeWatchTest : public ::testing::Test
{
protected:
    TreeWatchTest()
    {
        files.mkdir("w/sub/x");
        files.mkdir("v/inner");
        tree.setAutoRefresh(true);
        tree.onWatchedChangeHandled = [this] { ++handled; };
        tree.loaded();
    }

    // Selects a folder the way the user does, which moves the watch there; the folder is shown
    // expanded (the way to one of its sub-folders was opened first).
    void userSelects(const std::string &folder, const std::string &subFolder)
    {
        tree.setPath(files.path(folder + "/" + subFolder + "/"));
        viewOf(tree)->setCurrentIndex(indexOf(tree, tree.Selected()->parent()));
        ASSERT_EQ(selectedPath(tree), files.path(folder));
        ASSERT_TRUE(viewOf(tree)->isExpanded(indexOf(tree, tree.Selected())));
        ASSERT_NE(tree.changeWatch(), nullptr);
        ASSERT_EQ(tree.changeWatch()->folderPath(), files.path(folder));
    }

    // The rows the view's model shows under a node.
    QStringList childNames(const ShellTreeNode *node) const
    {
        QStringList names;
        const QAbstractItemModel *model = viewOf(tree)->model();
        const QModelIndex parent = indexOf(tree, node);
        for (int row = 0; row < model->rowCount(parent); ++row)
            names << model->index(row, 0, parent).data().toString();
        return names;
    }

    testsupport::TempTree files;
    shelltreetest::TreeForm window;
    framework::TShellListView &list = *window.list;
    TShellTreeView &tree = *window.tree;
    int handled = 0;
};

TEST_F(TreeWatchTest, SeesFoldersComeAndGoKeepingExpansionAndSelection)
{
    window.form.setClientSize(300, 200);
    window.form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&window.form)));
    userSelects("w", "sub");
    QTreeView *view = viewOf(tree);
    view->expand(indexOf(tree, nodeFor(tree, files.path("w/sub"))));
    tree.setTopItem(nodeFor(tree, files.path("w")));
    const QModelIndex topBefore = view->indexAt(QPoint(1, 1));

    files.mkdir("w/a-new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("w/a-new")) != nullptr; }, 5000));
    EXPECT_EQ(childNames(nodeFor(tree, files.path("w"))), (QStringList{"a-new", "sub"}));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
    EXPECT_TRUE(view->isExpanded(indexOf(tree, nodeFor(tree, files.path("w/sub")))));
    EXPECT_EQ(view->indexAt(QPoint(1, 1)), topBefore);

    ::rmdir(files.path("w/a-new").c_str());
    const ShellTreeNode *w = nodeFor(tree, files.path("w"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childNames(w) == QStringList{"sub"}; }, 5000));
    EXPECT_TRUE(view->isExpanded(indexOf(tree, nodeFor(tree, files.path("w/sub")))));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
}

TEST_F(TreeWatchTest, ABurstOfThousandsOfNewFoldersIsReadInAFewGoes)
{
    userSelects("w", "sub");
    handled = 0;
    for (int i = 0; i < 3000; ++i)
        files.mkdir("w/n" + std::to_string(i));
    const ShellTreeNode *w = nodeFor(tree, files.path("w"));
    const QAbstractItemModel *model = viewOf(tree)->model();
    const QModelIndex wIndex = indexOf(tree, w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(wIndex) == 3001; }, 20000));
    EXPECT_LT(handled, 50);
    // The rows are in order.
    EXPECT_EQ(model->index(0, 0, wIndex).data().toString(), QStringLiteral("n0"));
    EXPECT_EQ(model->index(2999, 0, wIndex).data().toString(), QStringLiteral("n2999"));
    EXPECT_EQ(model->index(3000, 0, wIndex).data().toString(), QStringLiteral("sub"));
}

TEST_F(TreeWatchTest, MovingTheWatchEndsTheOldOne)
{
    userSelects("w", "sub");
    userSelects("v", "inner");
    EXPECT_EQ(tree.changeWatch()->folderPath(), files.path("v"));
    handled = 0;
    files.mkdir("v/fresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("v/fresh")) != nullptr; }, 5000));
    EXPECT_EQ(handled, 1);
}

TEST_F(TreeWatchTest, TheSelectedFolderGoingAwaySelectsWhatRemains)
{
    userSelects("w", "sub");
    tree.setPath(files.path("w/sub/x/")); // the watch stays on w
    const ShellTreeNode *w = nodeFor(tree, files.path("w"));
    std::filesystem::remove_all(files.path("w/sub"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childNames(w).isEmpty(); }, 5000));
    EXPECT_EQ(selectedPath(tree), files.path("w"));
    EXPECT_EQ(viewOf(tree)->currentIndex(), indexOf(tree, w));
    EXPECT_EQ(shelltreetest::pathOf(list.folder()), files.path("w"));
}

TEST_F(TreeWatchTest, TheShownFolderGoneOrRenamedMovesSelectionListAndWatchWithIt)
{
    // Deleted or moved to another parent: the folder that held it; renamed in its parent, or a
    // folder above renamed: its new name.
    files.mkdir("elsewhere");
    files.mkdir("u/deep/inner");
    const struct {
        const char *folder;
        const char *subFolder;
        std::function<void()> change;
        const char *shownAfter; // "" for the root
    } cases[] = {
        {"w", "sub", [&] { std::filesystem::remove_all(files.path("w")); }, ""},
        {"v", "inner", [&] { std::filesystem::rename(files.path("v"), files.path("elsewhere/v")); }, ""},
        {"elsewhere/v", "inner", [&] { std::filesystem::rename(files.path("elsewhere/v"), files.path("elsewhere/v2")); },
         "elsewhere/v2"},
        {"u/deep", "inner", [&] { std::filesystem::rename(files.path("u"), files.path("u2")); }, "u2/deep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        userSelects(c.folder, c.subFolder);
        c.change();
        const std::string after = *c.shownAfter ? files.path(c.shownAfter) : files.root();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selectedPath(tree) == after; }, 5000))
            << "selected: " << selectedPath(tree);
        EXPECT_EQ(nodeFor(tree, files.path(c.folder)), nullptr);
        EXPECT_EQ(viewOf(tree)->currentIndex(), indexOf(tree, tree.Selected()));
        EXPECT_EQ(shelltreetest::pathOf(list.folder()), after);
        ASSERT_NE(tree.changeWatch(), nullptr);
        EXPECT_EQ(tree.changeWatch()->folderPath(), after);
    }
    // The watch goes on there: a change in the new place is read.
    tree.nodes().readChildren(tree.Selected());
    files.mkdir("u2/deep/after");
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("u2/deep/after")) != nullptr; }, 5000));
}

TEST_F(TreeWatchTest, ANodeLeftOverFromAFolderDeletedUnwatchedLeadsToWhatHeldIt)
{
    // v/inner went while w was shown: its node is still there. Chosen, it shows v, where the watch
    // then goes on.
    userSelects("v", "inner");
    userSelects("w", "sub");
    ShellTreeNode *gone = nodeFor(tree, files.path("v/inner"));
    ASSERT_NE(gone, nullptr);
    const ShellTreeNode *v = gone->parent();
    std::filesystem::remove_all(files.path("v/inner"));
    viewOf(tree)->setCurrentIndex(indexOf(tree, gone));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedPath(tree) == files.path("v"); }, 5000))
        << "selected: " << selectedPath(tree);
    EXPECT_TRUE(childNames(v).isEmpty()) << "the gone folder's node went";
    EXPECT_EQ(shelltreetest::pathOf(list.folder()), files.path("v"));
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), files.path("v"));
    files.mkdir("v/later");
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodeFor(tree, files.path("v/later")) != nullptr; }, 5000));
}

TEST_F(TreeWatchTest, AStormOfChangesLeavesTheWindowAnsweringAndTheTreeEqualToTheFolder)
{
    userSelects("w", "sub");
    QTreeView *view = viewOf(tree);
    view->expand(indexOf(tree, nodeFor(tree, files.path("w"))));

    // Another program creates, renames and deletes thousands of folders in the watched one.
    std::atomic<bool> done{false};
    std::thread storm([&] {
        for (int i = 0; i < 3000; ++i) {
            const std::string name = files.path("w/s" + std::to_string(i));
            ::mkdir(name.c_str(), 0755);
            if (i % 3 == 1)
                ::rename(name.c_str(), (name + "-renamed").c_str());
            else if (i % 3 == 2)
                ::rmdir(name.c_str());
        }
        done = true;
    });
    // Meanwhile the window must keep taking its events: a timer's beats stand for input.
    QElapsedTimer sinceBeat;
    sinceBeat.start();
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceBeat.restart());
    });
    beat.start(10);
    const bool stormOver = QTest::qWaitFor([&] { return done.load(); }, 60000);
    storm.join();
    beat.stop();
    ASSERT_TRUE(stormOver);
    EXPECT_LT(longestGap, 2000) << "the window stood still for " << longestGap << " ms";

    QStringList expected{"sub"};
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0)
            expected << QString("s%1").arg(i);
        else if (i % 3 == 1)
            expected << QString("s%1-renamed").arg(i);
    }
    std::sort(expected.begin(), expected.end());
    const ShellTreeNode *w = nodeFor(tree, files.path("w"));
    QStringList shown;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shown = childNames(w);
        std::sort(shown.begin(), shown.end());
        return shown == expected;
    }, 20000)) << shown.size() << " shown, " << expected.size() << " in the folder";
    EXPECT_EQ(selectedPath(tree), files.path("w"));
}

TEST_F(TreeWatchTest, ANewSubFolderInTheSelectedUnreadFolderBringsBackItsExpandButton)
{
    window.form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&window.form)));
    tree.setPath(files.path("v/inner/"));
    QTreeView *view = viewOf(tree);
    const ShellTreeNode *inner = nodeFor(tree, files.path("v/inner"));
    // Chosen by the user, so the watch follows it; never expanded, so its children are unread.
    view->setCurrentIndex(indexOf(tree, inner->parent()));
    view->setCurrentIndex(indexOf(tree, inner));
    ASSERT_EQ(tree.changeWatch()->folderPath(), files.path("v/inner"));
    const QAbstractItemModel *model = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->hasChildren(indexOf(tree, inner)); }, 5000));

    files.mkdir("v/inner/new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasChildren(indexOf(tree, inner)); }, 5000));
    EXPECT_FALSE(inner->childrenRead());
    view->expand(indexOf(tree, inner));
    EXPECT_TRUE(view->isExpanded(indexOf(tree, inner)));
    EXPECT_EQ(childNames(inner), QStringList{"new"});
}

TEST(TreeWatchLifetimeTest, ClosingWhileChangesPourInIsClean)
{
    testsupport::TempTree files;
    files.mkdir("w");
    for (int round = 0; round < 3; ++round) {
        auto window = std::make_unique<shelltreetest::TreeForm>();
        TShellTreeView &tree = *window->tree;
        auto handledAfterClose = std::make_shared<bool>(false);
        auto closed = std::make_shared<bool>(false);
        tree.onWatchedChangeHandled = [closed, handledAfterClose] {
            if (*closed)
                *handledAfterClose = true;
        };
        tree.setAutoRefresh(true);
        tree.loaded();
        tree.setPath(files.path("w/"));
        QTreeView *view = viewOf(tree);
        view->setCurrentIndex(indexOf(tree, tree.Selected()->parent()));
        view->setCurrentIndex(view->model()->index(0, 0, view->currentIndex()));
        for (int i = 0; i < 300; ++i)
            files.mkdir("w/r" + std::to_string(round) + "-" + std::to_string(i));
        QCoreApplication::processEvents();
        *closed = true;
        window.reset(); // joins the watch; a report still queued must find nothing
        QCoreApplication::processEvents();
        EXPECT_FALSE(*handledAfterClose) << "round " << round;
    }
}

} // namespace
