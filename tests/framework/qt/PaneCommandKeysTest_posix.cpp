// The panes' keys for the context menu's commands, on the real Qt views: Ctrl+C, Ctrl+X, Ctrl+V,
// Delete, Shift+F10 and the Menu key, in the file list on every selected row and in the folder
// tree on the selected node; and the menu's commands on a selection of several rows.
#include "framework/Peers.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/ControlWidgets.h"
#include "shell/Namespace.h"
#include "shell/Trash.h"
#include "shell/qt/FileClipboard.h"

#include "FileProbes.h"
#include "ShellTreeTestSupport.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

using framework::TShellListView;
using shell::FileClipboard;
using testsupport::fileExists;
using testsupport::readFile;

namespace {

// A path that does not parse is recorded as a failure, and the empty id returned lets the test go
// on to its own checks.
shell::ItemIdList idOf(const std::string &path)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(path);
    EXPECT_TRUE(id.has_value()) << path;
    return id.value_or(shell::ItemIdList());
}

// Gives an empty list when the clipboard holds no files, so a comparison with expected paths fails
// instead of reading through an empty optional.
std::vector<std::string> clipboardPaths()
{
    const auto files = FileClipboard::files();
    return files ? files->paths : std::vector<std::string>{};
}

// False means either copied files or no files, so the tests check the paths beside it.
bool clipboardCut()
{
    const auto files = FileClipboard::files();
    return files && files->cut;
}

// The trash's copy of a trashed file and its record of where it came from.
struct Trashed {
    std::string content;
    std::string info;
};
// Looks the file up under its original name, which holds only while the trash has no older entry
// of that name; the fixtures delete the trash after each test for this reason.
Trashed trashed(const std::string &name)
{
    const std::string trash = shell::Trash::homeTrashPath();
    return {readFile(trash + "/files/" + name), readFile(trash + "/info/" + name + ".trashinfo")};
}

// The texts of the menu that pops up next, each with whether it is enabled, then the command
// named pick chosen from it (none: the menu closes with Escape).
class MenuReader
{
public:
    // Create the reader just before the input that opens the menu. The menu runs its own event
    // loop and blocks the test, so the timer queued here is what gets to run inside it. The
    // timer's callback uses this object, so the reader has to outlive the menu.
    explicit MenuReader(QString pick = {})
        : pick_(std::move(pick))
    {
        QTimer::singleShot(0, [this] { read(); });
    }
    bool shown = false;
    std::map<QString, bool> enabled;

private:
    // Tries again every 10 ms until a popup menu is open, then notes its commands and closes it
    // with a key, which lets the blocked call in the test return.
    void read()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, [this] { read(); });
            return;
        }
        shown = true;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Drops the shortcut marker so that commands are found by their plain names: "&Copy"
            // is stored as "Copy".
            const QString text = action->text().remove(QLatin1Char('&'));
            enabled[text] = action->isEnabled();
            // Only highlights the command; the Return key sent after the loop triggers it.
            if (text == pick_)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, pick_.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    }
    QString pick_;
};

// A list view over a temporary tree: "from" holds three files and a folder, "to" starts empty.
// Clipboard and trash outlive a test, so the clipboard is emptied on both sides of it and the
// trash removed afterwards.
class ListCommandKeys : public ::testing::Test
{
protected:
    ListCommandKeys()
    {
        form.setClientSize(500, 300);
        list = new TShellListView(&form);
        list->setAlign(framework::TAlign::alClient);
        list->rows().setReadWait(60000);
        files.mkdir("from");
        files.mkdir("to");
        files.mkdir("from/Sub");
        files.write("from/a.txt", "alpha");
        files.write("from/b.txt", "beta");
        files.write("from/c.txt", "gamma");
        FileClipboard::clear();
    }
    ~ListCommandKeys() override
    {
        FileClipboard::clear();
        // Deletes the whole folder at homeTrashPath, whatever is in it, so these tests need a home
        // trash of their own. Nothing happens if no test step created it.
        std::filesystem::remove_all(shell::Trash::homeTrashPath());
    }

    void show(const std::string &folder)
    {
        form.Show();
        // Clicks go to positions taken from the view's layout, so the window has to be up first. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));
        open(folder);
    }
    void open(const std::string &folder)
    {
        list->setFolder(idOf(files.path(folder)));
        view()->setFocus();
    }
    QTableView *view() const { return framework::qt::listViewOf(list); }
    // Negative when the list has no such row; the tests use that to see files come and go.
    int row(std::string_view name) const
    {
        return list->rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name));
    }
    // Selects rows by name as the user does, with a click and Ctrl+clicks; the last is current.
    void select(const std::vector<std::string> &names)
    {
        view()->clearSelection();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QRect cell = view()->visualRect(view()->model()->index(row(names[i]), 0));
            // The plain click starts a new selection and each Ctrl+click toggles one more row.
            // Naming a row twice would therefore deselect it again.
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
        }
        // Catches a click that missed its row, for example because the name is not in the list.
        ASSERT_EQ(list->listPeer()->selectedRows().size(), names.size());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(view(), key, modifiers); }
    // A paste goes on beside the window, which hears of its end through its events.
    bool pasteEnded()
    {
        // Keeps the event loop running while it waits, which the paste needs to report its end;
        // false after 30 seconds.
        return QTest::qWaitFor([this] { return !framework::qt::BackgroundPaste::running(view()->window()); }, 30000);
    }

    testsupport::TempTree files;
    framework::TForm form;
    TShellListView *list = nullptr;
};

TEST_F(ListCommandKeys, CtrlCAndCtrlXPutEverySelectedRowOnTheClipboardAsFiles)
{
    show("from");
    select({"a.txt", "c.txt"});
    key(Qt::Key_C, Qt::ControlModifier);
    // The comparison includes the order, so the files have to be put in row order.
    const std::vector<std::string> both = {files.path("from/a.txt"), files.path("from/c.txt")};
    EXPECT_EQ(clipboardPaths(), both);
    EXPECT_FALSE(clipboardCut());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("x-special/gnome-copied-files")));

    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboardPaths(), both);
    EXPECT_TRUE(clipboardCut());

    // Keys that are not the commands' leave the files on the clipboard: with Shift or Alt too,
    // Ctrl+Insert (the view's own copy, the current row's name as text), and Ctrl+C with no row
    // selected.
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    key(Qt::Key_Insert, Qt::ControlModifier);
    view()->clearSelection();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardPaths(), both);
    EXPECT_TRUE(clipboardCut());
}

TEST_F(ListCommandKeys, CtrlVPastesIntoTheShownFolderOrTheOneSelectedFolderRow)
{
    // Only a selection of exactly one folder row changes the target. With "Inner" alone the files
    // land in to/Inner; with "Inner" and "x.txt" they land in "to".
    const struct {
        const char *what;
        std::vector<std::string> selected; // in "to", before Ctrl+V
        std::string arrivesIn;
    } cases[] = {
        {"nothing selected: the shown folder", {}, "to"},
        {"a file row: the shown folder", {"x.txt"}, "to"},
        {"the one folder row: into it", {"Inner"}, "to/Inner"},
        {"a folder row among others: the shown folder", {"Inner", "x.txt"}, "to"},
    };
    files.mkdir("to/Inner");
    files.write("to/x.txt");
    show("from");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open("from");
        select({"a.txt", "b.txt"});
        key(Qt::Key_C, Qt::ControlModifier);
        open("to");
        if (c.selected.empty())
            view()->clearSelection();
        else
            select(c.selected);
        key(Qt::Key_V, Qt::ControlModifier);
        // The files are read only once the paste has ended, since it runs beside the test and
        // could be half done.
        ASSERT_TRUE(pasteEnded());
        EXPECT_EQ(readFile(files.path(c.arrivesIn + "/a.txt")), "alpha") << "both files arrive whole";
        EXPECT_EQ(readFile(files.path(c.arrivesIn + "/b.txt")), "beta");
        EXPECT_EQ(readFile(files.path("from/a.txt")), "alpha") << "the copied files stay";
        EXPECT_EQ(readFile(files.path("from/b.txt")), "beta");
        // Three of the four cases paste into "to". Without this, files left by one case would
        // satisfy the next or clash with its names.
        std::filesystem::remove(files.path(c.arrivesIn + "/a.txt"));
        std::filesystem::remove(files.path(c.arrivesIn + "/b.txt"));
    }

    // Cut and paste moves, and the list shows what came.
    open("from");
    select({"c.txt"});
    key(Qt::Key_X, Qt::ControlModifier);
    open("to");
    view()->clearSelection();
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(pasteEnded());
    EXPECT_EQ(readFile(files.path("to/c.txt")), "gamma");
    EXPECT_FALSE(fileExists(files.path("from/c.txt")));
    // Waits for the row, as the list may pick up the new file only after the paste has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("c.txt") >= 0; }, 10000)) << "the list shows what came";
}

TEST_F(ListCommandKeys, DeleteMovesEverySelectedRowToTheTrashShiftDeleteNothing)
{
    show("from");
    select({"a.txt", "b.txt"});
    // Comes before the plain Delete so that both files still exist and one selection serves both
    // keys.
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(fileExists(files.path("from/a.txt")) && fileExists(files.path("from/b.txt")))
        << "Shift+Delete deletes nothing for good";

    key(Qt::Key_Delete);
    for (const std::string name : {"a.txt", "b.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fileExists(files.path("from/" + name)));
        const Trashed copy = trashed(name);
        EXPECT_EQ(copy.content, name == "a.txt" ? "alpha" : "beta");
        // The newline ends the searched text, so the whole recorded path has to match and not just
        // its beginning.
        EXPECT_NE(copy.info.find("Path=" + files.path("from/" + name) + "\n"), std::string::npos) << copy.info;
        // Looked up without waiting: the row must be gone by the time the key press returns.
        EXPECT_LT(row(name), 0) << "the list no longer shows it";
    }
    EXPECT_TRUE(fileExists(files.path("from/c.txt")));
}

TEST_F(ListCommandKeys, TheMenuFromTheKeyboardOrThePointerActsOnEverySelectedRow)
{
    show("from");
    select({"a.txt", "b.txt", "c.txt"});
    {
        // The block ends this reader before the next one starts, so that one menu has one reader.
        // The key call returns only after "Copy" was chosen and the menu closed.
        MenuReader menu(QStringLiteral("Copy"));
        key(Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(menu.shown) << "Shift+F10 calls up the menu";
        // Commands for one item do not apply to three.
        EXPECT_TRUE(menu.enabled[QStringLiteral("Cut")]);
        EXPECT_TRUE(menu.enabled[QStringLiteral("Move to Trash")]);
        EXPECT_FALSE(menu.enabled[QStringLiteral("Rename")]);
        EXPECT_FALSE(menu.enabled[QStringLiteral("Properties")]);
    }
    EXPECT_EQ(clipboardPaths(),
              (std::vector<std::string>{files.path("from/a.txt"), files.path("from/b.txt"), files.path("from/c.txt")}));

    {
        // The Menu key, as the platform reports it.
        MenuReader menu;
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view()->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(view()->viewport(), &event);
        EXPECT_TRUE(menu.shown) << "the Menu key calls up the menu";
    }

    // A right-click on one of the selected rows: Move to Trash takes all three.
    MenuReader menu(QStringLiteral("Move to Trash"));
    // Points at the middle one of the selected rows. If the right-click selected just that row,
    // a.txt and c.txt would survive the command.
    const QPoint at = view()->visualRect(view()->model()->index(row("b.txt"), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view()->viewport(), &event);
    ASSERT_TRUE(menu.shown);
    for (const std::string name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_FALSE(fileExists(files.path("from/" + name))) << name;
        EXPECT_FALSE(trashed(name).content.empty()) << name;
    }
    // The folder was not selected, so it shows that the command kept to the selection.
    EXPECT_TRUE(fileExists(files.path("from/Sub")));
}

// The same keys on the folder tree, where one node is selected at a time. "Kept" has a file
// inside, so the checks can tell whether a folder travels with its contents.
class TreeCommandKeys : public ::testing::Test
{
protected:
    TreeCommandKeys()
    {
        files.mkdir("Folder/Kept");
        files.mkdir("Target");
        files.write("Folder/Kept/inside.txt", "inside");
        FileClipboard::clear();
    }
    ~TreeCommandKeys() override
    {
        FileClipboard::clear();
        std::filesystem::remove_all(shell::Trash::homeTrashPath());
    }
    void show(const std::string &selected)
    {
        window.form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&window.form)));
        tree().loaded();
        tree().setPath(files.path(selected));
        // Later keys act on the selected node, so a selection that did not take stops the helper
        // here.
        ASSERT_EQ(shelltreetest::selectedPath(tree()), files.path(selected));
        shelltreetest::viewOf(tree())->setFocus();
    }
    void select(const std::string &relative)
    {
        tree().setPath(files.path(relative));
        ASSERT_EQ(shelltreetest::selectedPath(tree()), files.path(relative));
    }
    framework::TShellTreeView &tree() { return *window.tree; }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(shelltreetest::viewOf(tree()), key, modifiers);
    }

    testsupport::TempTree files;
    shelltreetest::TreeForm window;
};

TEST_F(TreeCommandKeys, TheKeysActOnTheSelectedNode)
{
    show("Folder/Kept");
    key(Qt::Key_C, Qt::ControlModifier);
    // The node stands for the folder itself, so its own path is put and not the files in it.
    EXPECT_EQ(clipboardPaths(), std::vector<std::string>{files.path("Folder/Kept")});
    EXPECT_FALSE(clipboardCut());

    select("Target");
    key(Qt::Key_V, Qt::ControlModifier);
    QWidget *window = shelltreetest::viewOf(tree())->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framework::qt::BackgroundPaste::running(window); }, 30000));
    // The folder arrives under its own name inside the target: Folder/Kept becomes Target/Kept.
    EXPECT_EQ(readFile(files.path("Target/Kept/inside.txt")), "inside") << "Ctrl+V pastes into the selected node's folder";

    select("Folder/Kept");
    // Cutting only marks the folder on the clipboard; it stays on disk, and the Delete steps below
    // rely on that.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(clipboardCut());

    {
        MenuReader menu;
        key(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu.shown) << "Shift+F10 calls up the node's menu";
        // Rename applies to a single item, so it is enabled here, unlike in the list's menu for
        // three rows.
        EXPECT_TRUE(menu.enabled[QStringLiteral("Rename")]);
    }

    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(fileExists(files.path("Folder/Kept"))) << "Shift+Delete deletes nothing for good";
    key(Qt::Key_Delete);
    EXPECT_FALSE(fileExists(files.path("Folder/Kept")));
    // The trash keeps the folder whole, under the name it had.
    EXPECT_EQ(readFile(shell::Trash::homeTrashPath() + "/files/Kept/inside.txt"), "inside");
    // The tree is asked at once, with no wait, so the node must go as part of the key's handling.
    EXPECT_EQ(shelltreetest::nodeFor(tree(), files.path("Folder/Kept")), nullptr) << "the tree drops its node";
}

} // namespace
