// The folder tree: start state, the path setter's rules, scrolling, selection, hostile folders,
// and its model's promises to the view.
#include "ShellTreeTestSupport.h"
#include "shared/PathSetterCases.h"
#include "HeldCalls.h"
#include "TempTree.h"

#include "framework/Exception.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "shell/Namespace.h"
#include "shell/Trash.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using framework::ShellTreeNode;
using framework::TShellTreeView;
using shelltreetest::indexOf;
using shelltreetest::nodeFor;
using shelltreetest::pathOf;
using shelltreetest::selectedPath;
using shelltreetest::viewOf;

namespace {

// Keeps the window's posted tasks back: each wake-up of the application's task queue that Qt
// delivers waits here until the test lets it through. A wake-up runs the oldest task, whichever
// it was posted for, so the tasks keep their order.
class PostedTaskGate : public QObject
{
public:
    PostedTaskGate() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostedTaskGate() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        repost(held_.size());
    }

    // Runs the oldest task held back, if there is one.
    void releaseOne()
    {
        if (held_.empty())
            return;
        ++passing_;
        repost(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
    }
    // From now on every task runs as it comes; those held back run next.
    void open()
    {
        open_ = true;
        repost(held_.size());
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // The queue's waker is a bare QObject that takes plain User events.
        if (open_ || event->type() != QEvent::User || receiver->metaObject() != &QObject::staticMetaObject)
            return false;
        if (passing_ > 0) {
            --passing_;
            return false;
        }
        held_.push_back(receiver);
        return true;
    }

private:
    void repost(std::size_t count)
    {
        for (; count > 0 && !held_.empty(); --count) {
            if (QObject *receiver = held_.front())
                QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
            held_.pop_front();
        }
    }

    std::deque<QPointer<QObject>> held_;
    int passing_ = 0;
    bool open_ = false;
};

// Hears a folder being opened for reading (inotify's IN_OPEN), by anyone.
class FolderOpenings
{
public:
    explicit FolderOpenings(const std::string &folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~FolderOpenings()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderOpenings(const FolderOpenings &) = delete;
    FolderOpenings &operator=(const FolderOpenings &) = delete;

    // Whether the folder has been opened since the last call, waiting up to timeoutMs for it.
    bool seen(int timeoutMs)
    {
        pollfd ready{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&ready, 1, timeoutMs) <= 0)
            return false;
        alignas(inotify_event) char buffer[4096];
        bool opened = false;
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                opened = opened || (event->mask & IN_OPEN);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int fd_;
};

const shell::ItemIdList kComputer = shell::ItemIdList().child(shell::ItemKind::Computer, {});

// Whether the view paints an expand button for the node: anything drawn in the indentation
// before its row.
bool paintsExpandButton(const TShellTreeView &tree, const ShellTreeNode *node)
{
    QTreeView *view = viewOf(tree);
    const QRect row = view->visualRect(indexOf(tree, node));
    const QImage image = view->viewport()->grab().toImage();
    const QRect button(row.left() - view->indentation(), row.top(), view->indentation(), row.height());
    const QRgb background = image.pixel(button.topLeft());
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

class ShellTreeViewTest : public ::testing::Test
{
protected:
    std::string path(std::string_view relative) const { return files.path(relative); }

    void show()
    {
        window.form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&window.form)));
    }

    void expectAncestorsExpanded(const ShellTreeNode *node)
    {
        for (const ShellTreeNode *n = node->parent(); n && n != tree.nodes().top(); n = n->parent())
            EXPECT_TRUE(viewOf(tree)->isExpanded(indexOf(tree, n))) << tree.displayName(n);
    }

    testsupport::TempTree files;
    shelltreetest::TreeForm window;
    framework::TShellListView &list = *window.list;
    TShellTreeView &tree = *window.tree;
};

TEST_F(ShellTreeViewTest, LoadedCreatesTheDesktopNodeExpandedAndSelected)
{
    const std::string desktopDir = std::string(std::getenv("HOME")) + "/Desktop";
    std::filesystem::create_directories(desktopDir);
    tree.setAutoRefresh(true);
    QAbstractItemModel *model = viewOf(tree)->model();

    // Still being loaded: no nodes, and the path setter does nothing.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.changeWatch(), nullptr);

    tree.loaded();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex desktop = model->index(0, 0);
    EXPECT_EQ(desktop.data().toString(), QStringLiteral("Desktop"));
    EXPECT_TRUE(viewOf(tree)->isExpanded(desktop));
    EXPECT_EQ(viewOf(tree)->currentIndex(), desktop);
    EXPECT_EQ(tree.Selected(), tree.nodes().desktop());
    EXPECT_TRUE(tree.selectedFolder().isDesktop());
    EXPECT_GT(model->rowCount(desktop), 0);
    const ShellTreeNode *computer = tree.nodes().findChild(tree.nodes().desktop(), {shell::ItemKind::Computer, {}});
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(indexOf(tree, computer).data().toString(), QStringLiteral("Computer"));
    EXPECT_FALSE(viewOf(tree)->isExpanded(indexOf(tree, computer))); // read when it is first expanded
    EXPECT_FALSE(computer->childrenRead());

    // The look the window's layout asks for.
    EXPECT_FALSE(viewOf(tree)->rootIsDecorated());
    EXPECT_EQ(viewOf(tree)->indentation(), 19);
    EXPECT_TRUE(viewOf(tree)->isHeaderHidden());

    // The watch starts on the desktop's folder.
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), desktopDir);
    std::filesystem::remove(desktopDir);
}

// The path setter's rules, one case per row (the table both backends run).
using sharedcases::PathOutcome;
using sharedcases::PathSetterCase;


class PathSetterRules : public ShellTreeViewTest, public ::testing::WithParamInterface<PathSetterCase>
{
protected:
    std::string textOf(const char *text) const
    {
        std::string t = text;
        return t.rfind('@', 0) == 0 ? files.root() + t.substr(1) : t;
    }
};

TEST_P(PathSetterRules, Apply)
{
    const PathSetterCase &c = GetParam();
    for (const std::string &item : sharedcases::kPathSetterTree) {
        if (item.back() == '/')
            files.mkdir(item.substr(0, item.size() - 1));
        else
            files.write(item);
    }
    files.chmod("locked", 0100); // may be passed through, not read

    // Before the first read: the tree's reading threads take the capabilities of the thread that
    // starts them.
    std::optional<shelltreetest::PermissionsEnforced> enforced;
    if (c.needsLockedFolder)
        enforced.emplace();
    if (c.load)
        tree.loaded();
    if (c.navigateFirst)
        tree.setPath(path(c.navigateFirst));
    const ShellTreeNode *before = tree.Selected();
    list.setFolder(kComputer); // tells whether the setter touched the list

    const std::string text = textOf(c.text);
    switch (c.outcome) {
    case PathOutcome::SelectsIt: {
        tree.setPath(text);
        EXPECT_EQ(selectedPath(tree), path(c.selects)) << c.what;
        EXPECT_EQ(pathOf(list.folder()), path(c.selects)) << c.what;
        ASSERT_NE(tree.Selected(), nullptr);
        EXPECT_EQ(viewOf(tree)->currentIndex(), indexOf(tree, tree.Selected())) << c.what;
        expectAncestorsExpanded(tree.Selected());
        break;
    }
    case PathOutcome::Nothing:
        tree.setPath(text);
        EXPECT_EQ(tree.Selected(), before) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    case PathOutcome::NoNodeNoError:
        EXPECT_NO_THROW(tree.setPath(text)) << c.what;
        EXPECT_EQ(tree.Selected(), nullptr) << c.what;
        EXPECT_FALSE(viewOf(tree)->currentIndex().isValid()) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    case PathOutcome::InvalidPath:
        try {
            tree.setPath(text);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const framework::EInvalidPath &error) {
            EXPECT_EQ(error.message(), "Fehler beim Festlegen des Pfades: \"" + text + "\"") << c.what;
        }
        EXPECT_EQ(tree.Selected(), before) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathSetterRules, ::testing::ValuesIn(sharedcases::pathSetterCases()));

TEST_F(ShellTreeViewTest, NavigationNeverCollapsesANode)
{
    files.mkdir("a/b/c");
    files.mkdir("a/sib/deeper");
    files.mkdir("z/y");
    tree.loaded();
    tree.setPath(path("z/y"));
    tree.setPath(path("a/b/c/"));
    ShellTreeNode *sib = nodeFor(tree, path("a/sib"));
    ASSERT_NE(sib, nullptr);
    viewOf(tree)->expand(indexOf(tree, sib)); // as the user opens it

    tree.setPath(path("a/sib/deeper/"));
    tree.setPath(path("z/"));
    for (const char *folder : {"a", "a/b", "a/sib", "z"})
        EXPECT_TRUE(viewOf(tree)->isExpanded(indexOf(tree, nodeFor(tree, path(folder))))) << folder;
    EXPECT_EQ(selectedPath(tree), path("z"));
}

// The levels a navigation reads on its way, all at once on two threads, come out as levels the
// user opens one at a time: the same rows in the same order, each node knowing its parent and
// its row, and the model handing out the same nodes.
TEST_F(ShellTreeViewTest, LevelsReadOnTheWayMatchLevelsOpenedOneByOne)
{
    std::string level;
    for (int depth = 0; depth < 4; ++depth) {
        for (const char *name : {"x.10", "a10", "b", "a9", "B", "x.2"})
            files.mkdir(level + name);
        level += "a9/";
    }
    tree.loaded();
    tree.setPath(path(level));
    ASSERT_EQ(selectedPath(tree), path(level.substr(0, level.size() - 1)));

    shelltreetest::TreeForm other;
    other.tree->loaded();
    // As the user opens each folder on the way, from the desktop down.
    ShellTreeNode *opened = other.tree->nodes().desktop();
    const std::optional<shell::ItemIdList> target = shell::Namespace::parsePath(path(level));
    ASSERT_TRUE(target);
    for (const shell::ItemStep &step : target->steps()) {
        viewOf(*other.tree)->expand(indexOf(*other.tree, opened));
        opened = other.tree->nodes().findChild(opened, step);
        ASSERT_NE(opened, nullptr) << step.name;
    }

    std::string folder = files.root();
    for (int depth = 0; depth < 4; ++depth, folder += "/a9") {
        const ShellTreeNode *ahead = nodeFor(tree, folder);
        const ShellTreeNode *oneByOne = nodeFor(*other.tree, folder);
        ASSERT_NE(ahead, nullptr) << folder;
        ASSERT_NE(oneByOne, nullptr) << folder;
        std::vector<std::string> aheadNames, oneByOneNames;
        const QModelIndex parent = indexOf(tree, ahead);
        for (std::size_t row = 0; row < ahead->children().size(); ++row) {
            const ShellTreeNode *child = ahead->children()[row];
            aheadNames.emplace_back(child->rawName());
            EXPECT_EQ(child->parent(), ahead) << folder << " row " << row;
            EXPECT_EQ(child->row(), static_cast<int>(row)) << folder;
            const QModelIndex index = viewOf(tree)->model()->index(static_cast<int>(row), 0, parent);
            EXPECT_EQ(index.internalPointer(), child) << folder << " row " << row;
            EXPECT_EQ(index.parent(), parent) << folder << " row " << row;
        }
        for (const ShellTreeNode *child : oneByOne->children())
            oneByOneNames.emplace_back(child->rawName());
        EXPECT_EQ(aheadNames, oneByOneNames) << folder;
        EXPECT_EQ(aheadNames, (std::vector<std::string>{"a9", "a10", "B", "b", "x.2", "x.10"})) << folder;
    }
}

// A navigation reads the folders on its way all at once, before it knows that it will get
// through. What it read of folders beyond the place where it stopped must not stand in for
// reading them later, when they may have changed.
TEST_F(ShellTreeViewTest, ANavigationThatStopsShortLeavesNoListingBehind)
{
    files.mkdir("locked/in/deeper");
    files.chmod("locked", 0100); // may be passed through, not read
    {
        // From the first read on: the reading threads take the capabilities of their starter.
        shelltreetest::PermissionsEnforced enforced;
        tree.loaded();
        tree.setPath(path("locked/in/deeper/"));
        ASSERT_EQ(tree.Selected(), nullptr);
    }

    // The folder opens up and gains a sub-folder; the user reads it again and opens the way.
    files.chmod("locked", 0755);
    files.mkdir("locked/in/late");
    ShellTreeNode *locked = nodeFor(tree, path("locked"));
    ASSERT_NE(locked, nullptr);
    tree.rereadAround(locked);
    viewOf(tree)->expand(indexOf(tree, locked));
    ShellTreeNode *in = nodeFor(tree, path("locked/in"));
    ASSERT_NE(in, nullptr);
    viewOf(tree)->expand(indexOf(tree, in));

    std::vector<std::string> names;
    for (const ShellTreeNode *child : in->children())
        names.emplace_back(child->rawName());
    EXPECT_EQ(names, (std::vector<std::string>{"deeper", "late"}));
}

TEST_F(ShellTreeViewTest, SetTopItemScrollsTheNodeToTheFirstLine)
{
    // The desktop folder's items are the last rows of the tree, so the end is known.
    const std::string many = std::string(std::getenv("HOME")) + "/Desktop/many";
    for (int i = 0; i < 60; ++i)
        std::filesystem::create_directories(many + "/d" + std::to_string(100 + i));
    const auto onDesktop = [](const std::string &name) {
        return shell::ItemIdList()
            .child(shell::ItemKind::FileSystem, "many")
            .child(shell::ItemKind::FileSystem, name);
    };
    window.form.setClientSize(300, 200);
    show();
    tree.loaded();
    QTreeView *view = viewOf(tree);

    tree.followList(onDesktop("d110"));
    ASSERT_EQ(selectedPath(tree), many + "/d110");
    tree.setTopItem(tree.Selected());
    const QModelIndex selected = indexOf(tree, tree.Selected());
    EXPECT_EQ(view->visualRect(selected).top(), 0);
    EXPECT_EQ(view->indexAt(QPoint(1, 1)), selected);
    EXPECT_EQ(tree.TopItem(), tree.Selected());

    // Near the end fewer nodes follow than fill the tree: as near as scrolling reaches.
    tree.followList(onDesktop("d158"));
    tree.setTopItem(tree.Selected());
    const QModelIndex nearEnd = indexOf(tree, tree.Selected());
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_GT(view->visualRect(nearEnd).top(), 0);
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(nearEnd)));

    // No node: nothing moves.
    view->verticalScrollBar()->setValue(3);
    tree.setTopItem(nullptr);
    EXPECT_EQ(view->verticalScrollBar()->value(), 3);
    std::filesystem::remove_all(std::string(std::getenv("HOME")) + "/Desktop");
}

TEST_F(ShellTreeViewTest, ATopItemSetWhileHiddenTakesWhenTheTreeShows)
{
    files.mkdir("deep");
    for (int i = 0; i < 60; ++i)
        files.mkdir("deep/d" + std::to_string(100 + i));
    window.form.setClientSize(300, 200);
    tree.loaded();
    tree.setPath(path("deep/d130/"));
    tree.setTopItem(tree.Selected()); // the form is not shown yet
    show();
    EXPECT_EQ(viewOf(tree)->indexAt(QPoint(1, 1)), indexOf(tree, tree.Selected()));
}

TEST_F(ShellTreeViewTest, TheWatchIsOnTheShownFolderHoweverItWasReachedAndOneForBothPanes)
{
    files.mkdir("a/b");
    tree.setAutoRefresh(true);
    list.setAutoRefresh(true);
    tree.loaded();
    EXPECT_EQ(tree.folderWatch(), list.folderWatch()) << "linked panes share one watch";

    tree.setPath(path("a/b/")); // the selector's way
    EXPECT_EQ(pathOf(list.folder()), path("a/b"));
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), path("a/b"));
    EXPECT_EQ(list.changeWatch(), tree.changeWatch());

    // As a click or an arrow key does.
    viewOf(tree)->setCurrentIndex(indexOf(tree, tree.Selected()->parent()));
    EXPECT_EQ(selectedPath(tree), path("a"));
    EXPECT_EQ(pathOf(list.folder()), path("a"));
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), path("a"));

    // The list opened a folder: the tree follows, and so does the one watch.
    list.openFolder(*shell::Namespace::parsePath(path("a/b")));
    EXPECT_EQ(selectedPath(tree), path("a/b"));
    EXPECT_EQ(tree.changeWatch()->folderPath(), path("a/b"));
    EXPECT_EQ(list.changeWatch(), tree.changeWatch());
}

TEST_F(ShellTreeViewTest, AFolderThatCameSinceItsParentWasReadIsFoundAndSelected)
{
    // No watch runs: the tree learns of the new folder only when asked for it.
    files.mkdir("a/old");
    tree.loaded();
    tree.setPath(path("a/old/"));
    ASSERT_EQ(selectedPath(tree), path("a/old"));
    files.mkdir("a/new");
    // As the list's double-click on the new folder's row reaches the tree.
    list.openFolder(*shell::Namespace::parsePath(path("a/new")));
    EXPECT_EQ(selectedPath(tree), path("a/new"));
    tree.setPath(path("a/old/"));
    files.mkdir("a/newer");
    tree.setPath(path("a/newer/")); // the selector's way
    EXPECT_EQ(selectedPath(tree), path("a/newer"));
    EXPECT_EQ(pathOf(list.folder()), path("a/newer"));
}

TEST_F(ShellTreeViewTest, RightClickLeavesTheSelectionAlone)
{
    files.mkdir("a");
    files.mkdir("b");
    show();
    tree.loaded();
    tree.setPath(path("a/"));
    QTreeView *view = viewOf(tree);
    const QModelIndex other = indexOf(tree, nodeFor(tree, path("b")));
    view->scrollTo(other);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(other).center());
    EXPECT_EQ(selectedPath(tree), path("a"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
    EXPECT_EQ(selectedPath(tree), path("b"));
    EXPECT_EQ(pathOf(list.folder()), path("b")); // the user's choice shows in the list
}

// Picks the command of that text in the context menu as soon as it pops up.
void chooseFromMenu(const QString &text)
{
    QTimer::singleShot(0, [text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')) == text)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

TEST_F(ShellTreeViewTest, TheContextMenuActsOnTheNodeUnderThePointer)
{
    files.mkdir("a");
    files.mkdir("b");
    show();
    tree.loaded();
    tree.setPath(path("a/"));
    QTreeView *view = viewOf(tree);
    const QModelIndex other = indexOf(tree, nodeFor(tree, path("b")));
    view->scrollTo(other);
    const QPoint at = view->visualRect(other).center();
    chooseFromMenu(QStringLiteral("Rename"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    // The editor is open on the node under the pointer; the selection stayed.
    EXPECT_NE(view->indexWidget(other), nullptr);
    EXPECT_EQ(selectedPath(tree), path("a"));
}

// Whether any pixel of the node's row, branch area included, is painted in the highlight colour.
bool rowPaintedHighlighted(QTreeView *view, const QModelIndex &node)
{
    QRect row = view->visualRect(node);
    row.setLeft(0);
    row.setRight(view->viewport()->width() - 1);
    const QImage shot = view->viewport()->grab(row).toImage();
    const QRgb highlight = view->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == highlight)
                return true;
    return false;
}

// What a screen reader hears of the node's row: whether it is SELECTED.
bool accessiblySelected(QTreeView *view, const QModelIndex &node)
{
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *table = tree ? tree->tableInterface() : nullptr;
    if (!table)
        return false;
    // The accessible tree counts shown rows from the top; the node is the row whose text it has.
    for (int row = 0; row < table->rowCount(); ++row) {
        QAccessibleInterface *cell = table->cellAt(row, 0);
        if (cell && cell->text(QAccessible::Name) == node.data().toString())
            return cell->state().selected;
    }
    return false;
}

TEST_F(ShellTreeViewTest, SelectionShowsOnlyWhileTheTreeHasTheFocusAndStaysSelected)
{
    files.mkdir("a");
    auto *other = new framework::TEdit(&window.form);
    other->setAlign(framework::TAlign::alTop);
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(framework::qt::widgetOf(&window.form)));
    QWidget *otherWidget = framework::qt::widgetOf(other);
    otherWidget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherWidget->hasFocus(); }));
    tree.loaded();
    tree.setPath(path("a/"));
    QTreeView *view = viewOf(tree);
    const QModelIndex selected = indexOf(tree, tree.Selected());
    const auto expectSelectedFor = [&](bool highlighted) {
        EXPECT_TRUE(view->selectionModel()->isSelected(selected));
        EXPECT_TRUE(accessiblySelected(view, selected));
        EXPECT_EQ(rowPaintedHighlighted(view, selected), highlighted);
        EXPECT_EQ(selectedPath(tree), path("a"));
    };
    expectSelectedFor(false);

    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    expectSelectedFor(true);

    otherWidget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherWidget->hasFocus(); }));
    expectSelectedFor(false);
}

TEST_F(ShellTreeViewTest, FocusAloneNeverPicksANode)
{
    files.write("file.txt");
    show();
    tree.loaded();
    tree.setPath(path("file.txt")); // a file has no node: none is selected
    ASSERT_EQ(tree.Selected(), nullptr);
    list.setFolder(kComputer);
    QTreeView *view = viewOf(tree);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_EQ(list.folder(), kComputer);
}

TEST_F(ShellTreeViewTest, RefusedRenameShowsInTheErrorBox)
{
    files.mkdir("a/b");
    show();
    tree.loaded();
    tree.setPath(path("a/b/"));
    frameworktest::ErrorBoxRecorder recorder;
    QAbstractItemModel *model = viewOf(tree)->model();
    const QModelIndex selected = indexOf(tree, tree.Selected());

    // What the view's editor hands the model when a name is committed.
    EXPECT_FALSE(model->setData(selected, QStringLiteral("x/y")));
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(selectedPath(tree), path("a/b"));
    // Leaving the shown text alone renames nothing.
    EXPECT_FALSE(model->setData(selected, selected.data()));
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(ShellTreeViewTest, TheNameEditorRenamesThroughTheShell)
{
    files.mkdir("a/old");
    show();
    tree.loaded();
    tree.setPath(path("a/old/"));
    tree.startRename(tree.Selected());
    QTreeView *view = viewOf(tree);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // A screen reader hears what the editor is for when it takes the focus.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name).toStdString(), "New name");
    editor->setText(QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits through a queued call
    EXPECT_TRUE(std::filesystem::is_directory(path("a/new")));
    EXPECT_FALSE(std::filesystem::exists(path("a/old")));
    EXPECT_EQ(selectedPath(tree), path("a/new"));
    EXPECT_EQ(pathOf(list.folder()), path("a/new"));
}

// F2 asks the rule the list and the menu ask: only an item that may take a new name gets the
// editor. A folder in the trash is a file-system item there, yet may only be restored.
TEST_F(ShellTreeViewTest, F2OpensTheEditorOnlyOnANodeThatMayBeRenamed)
{
    files.mkdir("a/b");
    const std::string trash = shell::Trash::homeTrashPath();
    std::filesystem::create_directories(trash + "/files/gone");
    std::filesystem::create_directories(trash + "/info");
    std::FILE *info = std::fopen((trash + "/info/gone.trashinfo").c_str(), "w");
    ASSERT_NE(info, nullptr);
    std::fputs("[Trash Info]\nPath=/tmp/gone\nDeletionDate=2026-01-02T03:04:05\n", info);
    std::fclose(info);
    show();
    tree.loaded();
    QTreeView *view = viewOf(tree);

    const ShellTreeNode *desktop = tree.nodes().top()->children().front();
    const ShellTreeNode *trashNode = nullptr;
    for (const ShellTreeNode *child : desktop->children()) {
        if (child->kind() == shell::ItemKind::Trash)
            trashNode = child;
    }
    ASSERT_NE(trashNode, nullptr);
    view->expand(indexOf(tree, trashNode));
    const ShellTreeNode *inTrash = nullptr;
    for (const ShellTreeNode *child : trashNode->children()) {
        if (tree.displayName(child) == "gone")
            inTrash = child;
    }
    ASSERT_NE(inTrash, nullptr);
    tree.setPath(path("a/b/"));
    ASSERT_EQ(selectedPath(tree), path("a/b"));

    const struct {
        const char *what;
        const ShellTreeNode *node;
        bool editor;
    } cases[] = {
        {"a folder in the trash", inTrash, false},
        {"the trash", trashNode, false},
        {"the desktop", desktop, false},
        {"a folder of one's own", tree.Selected(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frameworktest::ErrorBoxRecorder recorder;
        view->setCurrentIndex(indexOf(tree, c.node));
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
        QTest::keyClick(view, Qt::Key_F2);
        EXPECT_EQ(view->indexWidget(view->currentIndex()) != nullptr, c.editor);
        if (QWidget *editor = view->indexWidget(view->currentIndex()))
            QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(recorder.boxes.empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(trash + "/files/gone"));
}

TEST_F(ShellTreeViewTest, ShownFoldersWithoutSubFoldersLoseTheirExpandButton)
{
    files.mkdir("p/branchy/x");
    files.mkdir("p/leaf");
    files.write("p/leaf/only-a-file");
    show();
    tree.loaded();
    tree.setPath(path("p/branchy/"));
    tree.setTopItem(tree.Selected()->parent()); // both rows on screen
    const ShellTreeNode *leaf = nodeFor(tree, path("p/leaf"));
    const ShellTreeNode *branchy = nodeFor(tree, path("p/branchy"));
    ASSERT_NE(leaf, nullptr);
    QAbstractItemModel *model = viewOf(tree)->model();
    // Until asked, every folder may have sub-folders.
    EXPECT_TRUE(paintsExpandButton(tree, leaf));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->hasChildren(indexOf(tree, leaf)); }, 5000));
    EXPECT_TRUE(model->hasChildren(indexOf(tree, branchy)));
    // The view drops the button itself, not only the model.
    EXPECT_FALSE(paintsExpandButton(tree, leaf));
    EXPECT_TRUE(paintsExpandButton(tree, branchy));
    // Asked about, not read: nothing below them is listed yet.
    EXPECT_FALSE(leaf->childrenRead());
    EXPECT_FALSE(branchy->childrenRead());
}

// What the view repaints on screen, where grab() would paint everything afresh.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

TEST_F(ShellTreeViewTest, ANewSubFolderOfTheShownNodeRepaintsItsButtonWhichAnswersAClick)
{
    // The shown folder, never expanded, first has no sub-folder, then another program makes one.
    files.mkdir("p/leaf");
    files.mkdir("p/other");
    show();
    tree.setAutoRefresh(true);
    tree.loaded();
    tree.setPath(path("p/leaf/"));
    tree.setTopItem(tree.Selected()->parent());
    QTreeView *view = viewOf(tree);
    QAbstractItemModel *model = view->model();
    const ShellTreeNode *leaf = nodeFor(tree, path("p/leaf"));
    const QModelIndex leafIndex = indexOf(tree, leaf);
    const QRect row = view->visualRect(leafIndex);
    const QRect button(row.left() - view->indentation(), row.top(), view->indentation(), row.height());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->hasChildren(leafIndex) && !tree.nodes().probesPending(); }, 5000));
    QTest::qWait(50);

    PaintedRegion painted(view->viewport());
    files.mkdir("p/leaf/new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasChildren(leafIndex); }, 5000));
    QTest::qWait(50); // the repaint that follows
    EXPECT_TRUE(painted.region.contains(button)) << "the button's area was not repainted";
    // The view knows of the new button, not only the model: a click on it opens the node.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(view->isExpanded(leafIndex));
    ASSERT_EQ(model->rowCount(leafIndex), 1);
    EXPECT_EQ(model->index(0, 0, leafIndex).data().toString(), QStringLiteral("new"));
}

// Rows shown are queued to be asked about once the paint is over; a reread in between may drop
// their nodes. The question goes out all the same, and its answers reach the nodes read since.
TEST_F(ShellTreeViewTest, NodesDroppedBeforeTheirQuestionGoesOutAreAnsweredByTheirFolders)
{
    files.mkdir("p/branchy/x");
    files.mkdir("p/leaf");
    files.mkdir("q");
    tree.loaded();
    tree.setPath(path("p/branchy/"));
    tree.setPath(path("q/"));
    ShellTreeNode *p = nodeFor(tree, path("p"));
    ASSERT_NE(p, nullptr);
    viewOf(tree)->collapse(indexOf(tree, p)); // collapsed and not on the way to the open node
    std::vector<ShellTreeNode *> shown(p->children().begin(), p->children().end());
    ASSERT_EQ(shown.size(), 2u);

    tree.nodes().nodesShown(shown); // as a paint does; the question waits for the event loop
    tree.rereadAround(p);           // drops p's children
    ASSERT_FALSE(p->childrenRead());
    viewOf(tree)->expand(indexOf(tree, p)); // read again: new nodes
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.nodes().probesPending(); }, 5000));

    const ShellTreeNode *leaf = nodeFor(tree, path("p/leaf"));
    const ShellTreeNode *branchy = nodeFor(tree, path("p/branchy"));
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(branchy, nullptr);
    EXPECT_FALSE(leaf->hasChildren());
    EXPECT_TRUE(branchy->hasChildren());
}

TEST_F(ShellTreeViewTest, AnAnswerForAFolderRenamedMeanwhileLeavesItsButtonAlone)
{
    files.mkdir("p/branchy/x");
    files.mkdir("p/leaf");
    show();
    tree.loaded();
    tree.setPath(path("p/branchy/"));
    tree.setTopItem(tree.Selected()->parent());
    const ShellTreeNode *leaf = nodeFor(tree, path("p/leaf"));
    ASSERT_NE(leaf, nullptr);
    QAbstractItemModel *model = viewOf(tree)->model();
    const QPersistentModelIndex renamed = indexOf(tree, leaf);

    PostedTaskGate gate;
    FolderOpenings leafOpenings(path("p/leaf"));
    viewOf(tree)->viewport()->grab(); // the paint that puts the question
    // The window's tasks run one at a time until the worker has begun on the question; its
    // answer then waits at the gate.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        gate.releaseOne();
        return leafOpenings.seen(20);
    }, 5000)) << "the question about p/leaf never went out";
    ASSERT_TRUE(tree.nodes().probesPending());
    // The folder gets a new name and a sub-folder before the answer for the old one comes in.
    ASSERT_TRUE(model->setData(renamed, QStringLiteral("twig")));
    files.mkdir("p/twig/sub");
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.nodes().probesPending(); }, 5000));

    EXPECT_TRUE(model->hasChildren(renamed));
    EXPECT_TRUE(paintsExpandButton(tree, leaf));
}

TEST_F(ShellTreeViewTest, RenameKeepsTheBranchAndMovesToItsPlace)
{
    files.mkdir("a/b/c");
    files.mkdir("a/m");
    tree.loaded();
    tree.setPath(path("a/b/c/"));
    QAbstractItemModel *model = viewOf(tree)->model();
    const QPersistentModelIndex renamed = indexOf(tree, nodeFor(tree, path("a/b")));
    ASSERT_TRUE(viewOf(tree)->isExpanded(renamed));

    frameworktest::ModelChecker checker(model);
    EXPECT_TRUE(model->setData(renamed, QStringLiteral("z")));
    ASSERT_TRUE(renamed.isValid());
    EXPECT_EQ(renamed.data().toString(), QStringLiteral("z"));
    EXPECT_EQ(renamed.row(), 1); // after "m" now
    EXPECT_TRUE(viewOf(tree)->isExpanded(renamed));
    EXPECT_EQ(selectedPath(tree), path("a/z/c"));    // the selected node below it stays
    EXPECT_EQ(pathOf(list.folder()), path("a/z/c")); // and the list follows the new name
    EXPECT_TRUE(std::filesystem::is_directory(path("a/z/c")));
}

TEST_F(ShellTreeViewTest, TheModelKeepsItsPromisesWhileFoldersAreReadAgain)
{
    files.mkdir("w/a");
    files.mkdir("w/c/inner");
    files.mkdir("w/e");
    tree.loaded();
    tree.setPath(path("w/c/inner/"));
    frameworktest::ModelChecker checker(viewOf(tree)->model());
    // Rows go, rows come between the ones that stay, a branch below is read again.
    ::rmdir(path("w/a").c_str());
    files.mkdir("w/b");
    files.mkdir("w/d");
    files.mkdir("w/c/inner2");
    tree.rereadAround(nodeFor(tree, path("w/c")));
    std::vector<std::string> names;
    const ShellTreeNode *w = nodeFor(tree, path("w"));
    ASSERT_NE(w, nullptr);
    for (const ShellTreeNode *child : w->children())
        names.push_back(tree.displayName(child));
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d", "e"}));
    EXPECT_EQ(viewOf(tree)->model()->rowCount(indexOf(tree, w)), 4);
    EXPECT_EQ(selectedPath(tree), path("w/c/inner"));
}

TEST_F(ShellTreeViewTest, HostileFoldersNeitherHangNorCrash)
{
    files.mkdir("locked/in");
    files.chmod("locked", 0000);
    files.mkdir("loop");
    files.symlink(".", "loop/self"); // a link to its own folder
    files.mkdir("bad\xff" "name/inner");
    // The capabilities are per thread, and the tree reads on threads of its own, which take the
    // ones of the thread that starts them: from the first read on, permissions hold.
    std::optional<shelltreetest::PermissionsEnforced> enforced(std::in_place);
    tree.loaded();
    tree.setPath(path("loop/"));
    QTreeView *view = viewOf(tree);
    QAbstractItemModel *model = view->model();

    {
        tree.setPath(path(""));
        // An unreadable folder shows no children and loses its expand button.
        const QModelIndex locked = indexOf(tree, nodeFor(tree, path("locked")));
        ASSERT_TRUE(locked.isValid());
        EXPECT_TRUE(model->hasChildren(locked)); // not read yet: may have some
        view->expand(locked);
        EXPECT_EQ(model->rowCount(locked), 0);
        EXPECT_FALSE(model->hasChildren(locked));
        EXPECT_FALSE(view->isExpanded(locked));
        // A path through it cannot be parsed at all.
        EXPECT_THROW(tree.setPath(path("locked/in/")), framework::EInvalidPath);
    }
    enforced.reset();

    // A link loop is walked only as far as asked.
    tree.setPath(path("loop/self/self/self/"));
    EXPECT_EQ(tree.selectedFolder().depth(), shell::Namespace::parsePath(path("loop"))->depth() + 3);

    // A name that is not UTF-8 shows readably and keeps its bytes.
    tree.setPath(path("bad\xff" "name/inner/"));
    const ShellTreeNode *bad = tree.Selected()->parent();
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(indexOf(tree, bad).data().toString(), QStringLiteral("bad\u00FFname"));
    EXPECT_EQ(tree.itemIdList(bad).last().name, "bad\xff" "name");
}

} // namespace

namespace {

// Branches on the way that come in later than the read waits, in either order.
struct LateBranchesCase {
    const char *what;
    std::vector<std::string> releaseOrder; // folders below the test's root
};

void PrintTo(const LateBranchesCase &c, std::ostream *out)
{
    *out << c.what;
}

class LateBranches : public ShellTreeViewTest, public ::testing::WithParamInterface<LateBranchesCase>
{
protected:
    std::string folderPath(const std::string &relative) const { return relative.empty() ? files.root() : path(relative); }
};

} // namespace

TEST_P(LateBranches, ANavigationCompletesAsItsBranchesComeAndANewerOneTakesItsPlace)
{
    const LateBranchesCase &c = GetParam();
    files.mkdir("a/b/c");
    files.mkdir("d");
    auto held = std::make_shared<testsupport::HeldCalls>();
    tree.nodes().setReader([held](const shell::ItemIdList &folder, shell::FolderListing &out) {
        held->pass(pathOf(folder));
        return shell::Namespace::list(folder, shell::ListWhat::FoldersOnly, out);
    });
    tree.nodes().setReadWait(0); // every read comes in later
    tree.loaded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.nodes().readsPending() && viewOf(tree)->isExpanded(indexOf(tree, tree.nodes().desktop())); }, 5000));
    list.setFolder(kComputer);

    for (const std::string &folder : c.releaseOrder)
        held->hold(folderPath(folder));
    tree.setPath(path("a/b/c/"));
    ASSERT_TRUE(held->waitInside(static_cast<int>(c.releaseOrder.size())));
    QTest::qWait(30);
    EXPECT_EQ(tree.Selected(), tree.nodes().desktop()) << c.what << ": nothing is selected before the way is in";
    EXPECT_EQ(list.folder(), kComputer) << c.what;
    for (const std::string &folder : c.releaseOrder) {
        held->release(folderPath(folder));
        QTest::qWait(30);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedPath(tree) == path("a/b/c"); }, 5000)) << c.what;
    EXPECT_EQ(pathOf(list.folder()), path("a/b/c")) << c.what;
    EXPECT_EQ(viewOf(tree)->currentIndex(), indexOf(tree, tree.Selected())) << c.what;
    expectAncestorsExpanded(tree.Selected());

    // A navigation that waits gives way to a newer one; its branch, when it comes, moves nothing.
    files.mkdir("a/b/e/g");
    tree.rereadAround(nodeFor(tree, path("a/b/c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.nodes().readsPending(); }, 5000));
    ShellTreeNode *e = nodeFor(tree, path("a/b/e"));
    ASSERT_NE(e, nullptr);
    held->hold(path("a/b/e"));
    tree.setPath(path("a/b/e/g/")); // through e, which hangs
    tree.setPath(path("d/"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedPath(tree) == path("d"); }, 5000));
    held->release(path("a/b/e"));
    QTest::qWait(50);
    EXPECT_EQ(selectedPath(tree), path("d")) << c.what;
    EXPECT_EQ(pathOf(list.folder()), path("d")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Orders, LateBranches,
                         ::testing::Values(LateBranchesCase{"in order", {"", "a", "a/b"}},
                                           LateBranchesCase{"deepest first", {"a/b", "a", ""}},
                                           LateBranchesCase{"middle first", {"a", "a/b", ""}}),
                         [](const auto &info) { return std::to_string(info.index); });

TEST_F(ShellTreeViewTest, ANodeOpenedWhileItsFolderHangsKeepsItsButtonAndOpensOnceItIsRead)
{
    files.mkdir("slow/inner");
    auto held = std::make_shared<testsupport::HeldCalls>();
    tree.nodes().setReader([held](const shell::ItemIdList &folder, shell::FolderListing &out) {
        held->pass(pathOf(folder));
        return shell::Namespace::list(folder, shell::ListWhat::FoldersOnly, out);
    });
    tree.loaded();
    tree.setPath(path("slow/"));
    ShellTreeNode *slow = tree.Selected();
    ASSERT_NE(slow, nullptr);
    QTreeView *view = viewOf(tree);
    const QPersistentModelIndex index = indexOf(tree, slow);

    held->hold(path("slow"));
    view->expand(index); // as a click on its button does
    ASSERT_TRUE(held->waitInside(1));
    EXPECT_FALSE(view->isExpanded(index)) << "nothing to show yet";
    EXPECT_TRUE(view->model()->hasChildren(index)) << "the button stays while the folder is read";
    held->release(path("slow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isExpanded(index); }, 5000));
    ASSERT_EQ(view->model()->rowCount(index), 1);
    EXPECT_EQ(view->model()->index(0, 0, index).data().toString(), QStringLiteral("inner"));
}
