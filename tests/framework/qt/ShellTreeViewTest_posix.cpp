// The folder tree: start state, the path setter's rules, scrolling, selection, hostile folders.
#include "ShellTreeTestSupport.h"
#include "TempTree.h"

#include "framework/Exception.h"
#include "framework/ShellTreeModel.h"
#include "framework/TApplication.h"
#include "framework/TShellChangeThread.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "shell/Namespace.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <optional>

using framework::TShellTreeView;
using shelltreetest::nodeFor;
using shelltreetest::pathOf;
using shelltreetest::selectedPath;

namespace {

const shell::ItemIdList kComputer = shell::ItemIdList().child(shell::ItemKind::Computer, {});

class ShellTreeViewTest : public ::testing::Test
{
protected:
    ShellTreeViewTest() { tree.setShellListView(&list); }

    std::string path(std::string_view relative) const { return files.path(relative); }

    void expectAncestorsExpanded(const QModelIndex &node)
    {
        for (QModelIndex n = node.parent(); n.isValid(); n = n.parent())
            EXPECT_TRUE(tree.isExpanded(n)) << n.data().toString().toStdString();
    }

    testsupport::TempTree files;
    framework::TShellListView list;
    TShellTreeView tree;
};

TEST_F(ShellTreeViewTest, LoadedCreatesTheDesktopNodeExpandedAndSelected)
{
    const std::string desktopDir = std::string(std::getenv("HOME")) + "/Desktop";
    std::filesystem::create_directories(desktopDir);
    tree.setAutoRefresh(true);

    // Still being loaded: no nodes, and the path setter does nothing.
    EXPECT_EQ(tree.shellModel()->rowCount(), 0);
    EXPECT_FALSE(tree.selected().isValid());
    EXPECT_EQ(tree.changeWatch(), nullptr);

    tree.loaded();
    ASSERT_EQ(tree.shellModel()->rowCount(), 1);
    const QModelIndex desktop = tree.shellModel()->index(0, 0);
    EXPECT_EQ(desktop.data().toString(), QStringLiteral("Desktop"));
    EXPECT_TRUE(tree.isExpanded(desktop));
    EXPECT_EQ(tree.selected(), desktop);
    EXPECT_TRUE(tree.selectedFolder().isDesktop());
    EXPECT_GT(tree.shellModel()->rowCount(desktop), 0);
    const QModelIndex computer = tree.shellModel()->findChild(desktop, {shell::ItemKind::Computer, {}});
    ASSERT_TRUE(computer.isValid());
    EXPECT_EQ(computer.data().toString(), QStringLiteral("Computer"));
    EXPECT_FALSE(tree.isExpanded(computer)); // read when it is first expanded
    EXPECT_FALSE(tree.shellModel()->childrenRead(computer));

    // The look the window's layout asks for.
    EXPECT_FALSE(tree.rootIsDecorated());
    EXPECT_EQ(tree.indentation(), 19);
    EXPECT_TRUE(tree.isHeaderHidden());

    // The watch starts on the desktop's folder.
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), desktopDir);
    std::filesystem::remove(desktopDir);
}

// The path setter's rules, one case per row.
enum class Outcome {
    SelectsIt,     // the folder's node is selected and the list shows the folder
    Nothing,       // neither the tree nor the list changes
    NoNodeNoError, // no node selected, the list keeps its folder, no error
    InvalidPath,   // EInvalidPath with the text as handed in; nothing changes
};

struct PathCase {
    const char *what;
    bool load;                  // loaded() before the call
    const char *navigateFirst;  // relative path set before the call, or nullptr
    const char *text;           // handed to the setter; a leading '@' stands for the fixture root
    Outcome outcome;
    const char *selects;        // SelectsIt: the relative folder
    bool enforcePermissions = false;
};

void PrintTo(const PathCase &c, std::ostream *out)
{
    *out << c.what;
}

class PathSetterRules : public ShellTreeViewTest, public ::testing::WithParamInterface<PathCase>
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
    const PathCase &c = GetParam();
    files.mkdir("a/b/c");
    files.mkdir("a/sib");
    files.mkdir(".hidden/inner");
    files.write("file.txt");
    files.mkdir("locked/in");
    files.chmod("locked", 0100); // may be passed through, not read

    if (c.load)
        tree.loaded();
    if (c.navigateFirst)
        tree.setPath(path(c.navigateFirst));
    const QModelIndex before = tree.selected();
    list.setFolder(kComputer); // tells whether the setter touched the list

    std::optional<shelltreetest::PermissionsEnforced> enforced;
    if (c.enforcePermissions)
        enforced.emplace();
    const std::string text = textOf(c.text);
    switch (c.outcome) {
    case Outcome::SelectsIt: {
        tree.setPath(text);
        EXPECT_EQ(selectedPath(tree), path(c.selects)) << c.what;
        EXPECT_EQ(pathOf(list.folder()), path(c.selects)) << c.what;
        expectAncestorsExpanded(tree.selected());
        break;
    }
    case Outcome::Nothing:
        tree.setPath(text);
        EXPECT_EQ(tree.selected(), before) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    case Outcome::NoNodeNoError:
        EXPECT_NO_THROW(tree.setPath(text)) << c.what;
        EXPECT_FALSE(tree.selected().isValid()) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    case Outcome::InvalidPath:
        try {
            tree.setPath(text);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const framework::EInvalidPath &error) {
            EXPECT_EQ(error.message(), "Fehler beim Festlegen des Pfades: \"" + text + "\"") << c.what;
        }
        EXPECT_EQ(tree.selected(), before) << c.what;
        EXPECT_EQ(list.folder(), kComputer) << c.what;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathSetterRules,
    ::testing::Values(
        PathCase{"a folder deep down", true, nullptr, "@/a/b/c/", Outcome::SelectsIt, "a/b/c"},
        PathCase{"no trailing separator", true, nullptr, "@/a/b", Outcome::SelectsIt, "a/b"},
        PathCase{"from one folder to another", true, "a/b/c", "@/a/sib/", Outcome::SelectsIt, "a/sib"},
        PathCase{"a hidden folder is found", true, nullptr, "@/.hidden/inner/", Outcome::SelectsIt, ".hidden/inner"},
        PathCase{"already there", true, "a/b", "@/a/b/", Outcome::Nothing, nullptr},
        PathCase{"already there, spelt otherwise", true, "a/b", "@//a/./b/c/..", Outcome::Nothing, nullptr},
        PathCase{"still being loaded", false, nullptr, "@/a/", Outcome::Nothing, nullptr},
        PathCase{"still being loaded, bad path", false, nullptr, "@/missing/", Outcome::Nothing, nullptr},
        PathCase{"a file has no node", true, nullptr, "@/file.txt", Outcome::NoNodeNoError, nullptr},
        PathCase{"behind an unreadable folder", true, nullptr, "@/locked/in/", Outcome::NoNodeNoError, nullptr, true},
        PathCase{"missing folder", true, "a", "@/missing/", Outcome::InvalidPath, nullptr},
        PathCase{"missing folder below a file", true, nullptr, "@/file.txt/x/", Outcome::InvalidPath, nullptr},
        PathCase{"relative path", true, nullptr, "relative/path/", Outcome::InvalidPath, nullptr},
        PathCase{"empty text", true, nullptr, "", Outcome::InvalidPath, nullptr}));

TEST_F(ShellTreeViewTest, NavigationNeverCollapsesANode)
{
    files.mkdir("a/b/c");
    files.mkdir("a/sib/deeper");
    files.mkdir("z/y");
    tree.loaded();
    tree.setPath(path("z/y"));
    tree.setPath(path("a/b/c/"));
    const QModelIndex sib = nodeFor(tree, path("a/sib"));
    tree.shellModel()->readChildren(sib);
    tree.expand(sib);

    tree.setPath(path("a/sib/deeper/"));
    tree.setPath(path("z/"));
    for (const char *folder : {"a", "a/b", "a/sib", "z"})
        EXPECT_TRUE(tree.isExpanded(nodeFor(tree, path(folder)))) << folder;
    EXPECT_EQ(selectedPath(tree), path("z"));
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
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.loaded();

    tree.followList(onDesktop("d110"));
    ASSERT_EQ(selectedPath(tree), many + "/d110");
    tree.setTopItem(tree.selected());
    EXPECT_EQ(tree.visualRect(tree.selected()).top(), 0);
    EXPECT_EQ(tree.indexAt(QPoint(1, 1)), tree.selected());

    // Near the end fewer nodes follow than fill the tree: as near as scrolling reaches.
    tree.followList(onDesktop("d158"));
    tree.setTopItem(tree.selected());
    EXPECT_EQ(tree.verticalScrollBar()->value(), tree.verticalScrollBar()->maximum());
    EXPECT_GT(tree.visualRect(tree.selected()).top(), 0);
    EXPECT_TRUE(tree.viewport()->rect().contains(tree.visualRect(tree.selected())));

    // No node: nothing moves.
    tree.verticalScrollBar()->setValue(3);
    tree.setTopItem(QModelIndex());
    EXPECT_EQ(tree.verticalScrollBar()->value(), 3);
    std::filesystem::remove_all(std::string(std::getenv("HOME")) + "/Desktop");
}

TEST_F(ShellTreeViewTest, UserSelectionMovesTheListAndTheWatchThePathSetterOnlyTheList)
{
    files.mkdir("a/b");
    tree.setAutoRefresh(true);
    tree.loaded();
    const framework::TShellChangeThread *watchAtStart = tree.changeWatch();

    tree.setPath(path("a/b/"));
    EXPECT_EQ(pathOf(list.folder()), path("a/b"));
    EXPECT_EQ(tree.changeWatch(), watchAtStart); // the path setter leaves the watch alone

    tree.setCurrentIndex(tree.selected().parent()); // as a click or an arrow key does
    EXPECT_EQ(selectedPath(tree), path("a"));
    EXPECT_EQ(pathOf(list.folder()), path("a"));
    ASSERT_NE(tree.changeWatch(), nullptr);
    EXPECT_EQ(tree.changeWatch()->folderPath(), path("a"));

    // The list opened a folder: the tree follows without setting the list or the watch again.
    list.setFolder(kComputer);
    tree.followList(*shell::Namespace::parsePath(path("a/b")));
    EXPECT_EQ(selectedPath(tree), path("a/b"));
    EXPECT_EQ(list.folder(), kComputer);
    EXPECT_EQ(tree.changeWatch()->folderPath(), path("a"));
}

TEST_F(ShellTreeViewTest, RightClickLeavesTheSelectionAlone)
{
    files.mkdir("a");
    files.mkdir("b");
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.loaded();
    tree.setPath(path("a/"));
    const QModelIndex other = nodeFor(tree, path("b"));
    tree.scrollTo(other);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualRect(other).center());
    EXPECT_EQ(selectedPath(tree), path("a"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(other).center());
    EXPECT_EQ(selectedPath(tree), path("b"));
}

TEST_F(ShellTreeViewTest, SelectionShowsOnlyWhileTheTreeHasTheFocus)
{
    files.mkdir("a");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(&tree);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    tree.loaded();
    tree.setPath(path("a/"));
    EXPECT_FALSE(tree.selectionModel()->isSelected(tree.selected()));

    tree.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.hasFocus(); }));
    EXPECT_TRUE(tree.selectionModel()->isSelected(tree.selected()));

    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_FALSE(tree.selectionModel()->isSelected(tree.selected()));
    EXPECT_EQ(selectedPath(tree), path("a")); // still the selected node
    tree.setParent(nullptr);
}

TEST_F(ShellTreeViewTest, RefusedRenameShowsInTheErrorBox)
{
    files.mkdir("a/b");
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.loaded();
    tree.setPath(path("a/b/"));
    QStringList shown;
    auto *app = framework::TApplication::instance();
    app->setErrorBoxPresenter([&](const QString &, const QString &text) { shown << text; });

    EXPECT_FALSE(tree.shellModel()->setData(tree.selected(), QStringLiteral("x/y")));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(selectedPath(tree), path("a/b"));
    // Leaving the shown text alone renames nothing.
    EXPECT_FALSE(tree.shellModel()->setData(tree.selected(), tree.selected().data()));
    EXPECT_EQ(shown.size(), 1);
    app->setErrorBoxPresenter({});
}

TEST_F(ShellTreeViewTest, ShownFoldersWithoutSubFoldersLoseTheirExpandButton)
{
    files.mkdir("p/branchy/x");
    files.mkdir("p/leaf");
    files.write("p/leaf/only-a-file");
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.loaded();
    tree.setPath(path("p/branchy/"));
    tree.setTopItem(tree.selected().parent()); // both rows on screen
    const QModelIndex leaf = nodeFor(tree, path("p/leaf"));
    const QModelIndex branchy = nodeFor(tree, path("p/branchy"));
    ASSERT_TRUE(leaf.isValid());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.shellModel()->hasChildren(leaf); }, 5000));
    EXPECT_TRUE(tree.shellModel()->hasChildren(branchy));
    // Asked about, not read: nothing below them is listed yet.
    EXPECT_FALSE(tree.shellModel()->childrenRead(leaf));
    EXPECT_FALSE(tree.shellModel()->childrenRead(branchy));
}

TEST_F(ShellTreeViewTest, RenameKeepsTheBranchAndMovesToItsPlace)
{
    files.mkdir("a/b/c");
    files.mkdir("a/m");
    tree.loaded();
    tree.setPath(path("a/b/c/"));
    const QPersistentModelIndex renamed = nodeFor(tree, path("a/b"));
    ASSERT_TRUE(tree.isExpanded(renamed));

    EXPECT_TRUE(tree.shellModel()->setData(renamed, QStringLiteral("z")));
    ASSERT_TRUE(renamed.isValid());
    EXPECT_EQ(renamed.data().toString(), QStringLiteral("z"));
    EXPECT_EQ(renamed.row(), 1); // after "m" now
    EXPECT_TRUE(tree.isExpanded(renamed));
    EXPECT_EQ(selectedPath(tree), path("a/z/c"));     // the selected node below it stays
    EXPECT_EQ(pathOf(list.folder()), path("a/z/c"));  // and the list follows the new name
    EXPECT_TRUE(std::filesystem::is_directory(path("a/z/c")));
}

TEST_F(ShellTreeViewTest, HostileFoldersNeitherHangNorCrash)
{
    files.mkdir("locked/in");
    files.chmod("locked", 0000);
    files.mkdir("loop");
    files.symlink(".", "loop/self"); // a link to its own folder
    files.mkdir("bad\xff" "name/inner");
    tree.loaded();
    tree.setPath(path("loop/"));

    {
        shelltreetest::PermissionsEnforced enforced;
        tree.setPath(path(""));
        // An unreadable folder shows no children and loses its expand button.
        const QModelIndex locked = nodeFor(tree, path("locked"));
        ASSERT_TRUE(locked.isValid());
        EXPECT_TRUE(tree.shellModel()->hasChildren(locked)); // not read yet: may have some
        tree.expand(locked);
        EXPECT_EQ(tree.shellModel()->rowCount(locked), 0);
        EXPECT_FALSE(tree.shellModel()->hasChildren(locked));
        EXPECT_FALSE(tree.isExpanded(locked));
        // A path through it cannot be parsed at all.
        EXPECT_THROW(tree.setPath(path("locked/in/")), framework::EInvalidPath);
    }

    // A link loop is walked only as far as asked.
    tree.setPath(path("loop/self/self/self/"));
    EXPECT_EQ(tree.shellModel()->itemIdList(tree.selected()).depth(),
              shell::Namespace::parsePath(path("loop"))->depth() + 3);

    // A name that is not UTF-8 shows readably and keeps its bytes.
    tree.setPath(path("bad\xff" "name/inner/"));
    const QModelIndex bad = tree.selected().parent();
    ASSERT_TRUE(bad.isValid());
    EXPECT_EQ(bad.data().toString(), QStringLiteral("bad\uFFFDname"));
    EXPECT_EQ(tree.shellModel()->itemIdList(bad).last().name, "bad\xff" "name");
}

} // namespace
