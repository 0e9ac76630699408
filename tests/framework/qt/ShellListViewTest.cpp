// The file list pane: its order, its keys, its change event, unreadable folders, names that are
// not UTF-8, renaming in place, reads that finish in the background, and its model's promises.
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/ControlWidgets.h"
#include "shared/ListKeyCases.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/SortedFolder.h"
#include "shell/Trash.h"

#include "FrameworkTestSupport.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using framework::TItemChange;
using framework::TShellListView;

namespace {

// A path that does not parse fails the test through EXPECT_TRUE, yet the test runs on with an
// empty id. An empty id is the desktop, as the Backspace test shows, so later mismatches after
// such a failure are only its consequence.
shell::ItemIdList folderId(const std::string &path)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(path);
    EXPECT_TRUE(id.has_value()) << path;
    return id.value_or(shell::ItemIdList());
}

// Takes the names from the rows object as raw bytes, not from the Qt model as text, so that names
// can be compared even where they are not valid text. What the view shows has to be checked
// separately through model().
std::vector<std::string> rowNames(const TShellListView &view)
{
    std::vector<std::string> names;
    for (int row = 0; row < view.rows().rowCount(); ++row)
        names.emplace_back(view.rows().rawName(row));
    return names;
}

// The editor commits through queued calls: let them all run.
void settle()
{
    // One pass is not enough, because a call run in one pass may post another. The count is fixed
    // and no time is waited for, so work on another thread needs qWaitFor instead.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
}

// A row's size and date come from a worker: the first ask sends for them, and the event loop
// brings them in.
QString shownDetail(const QAbstractItemModel *model, int row, int column)
{
    const QModelIndex index = model->index(row, column);
    QString text = index.data().toString();
    const bool arrived = QTest::qWaitFor([&] {
        text = index.data().toString();
        return !text.isEmpty();
    }, 5000);
    EXPECT_TRUE(arrived) << "row " << row << ", column " << column;
    return text;
}

// The key is built from the FileSystem kind and the name, so callers pass the raw name, not the
// shown text. They take a negative result to mean that there is no such row.
int rowNamed(const TShellListView &view, std::string_view name)
{
    return view.rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name));
}

// A gate the folder reads pass only while it is open, so that a test decides when a read that
// went to the background comes in.
class ReadGate
{
public:
    // Holds only the reads that reach the wait after this call; one that has already passed goes
    // on. Tests therefore close the gate before the setFolder, F5 or rename that starts the read.
    void close()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open()
    {
        {
            // The flag changes under the mutex, so a reader that has just found the gate shut
            // cannot miss the notification before it sleeps. The inner block frees the mutex
            // before the readers are woken, since they need it to go on.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // The returned function keeps a pointer to this gate, so the gate must outlive each read made
    // through it. The fixture ensures this by the order of its members.
    framework::ShellListRows::Reader reader()
    {
        return [this](const shell::ItemIdList &folder) {
            std::unique_lock lock(mutex_);
            // The condition lets a read through at once when the gate is already open, and sends a
            // thread that woke without cause back to waiting.
            changed_.wait(lock, [this] { return open_; });
            // The folder is read without the mutex, so the test thread can open or close the gate
            // while a slow read is still running.
            lock.unlock();
            return shell::readSortedFolder(folder);
        };
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Open at the start, so a test that installs the reader can first fill the list as usual and
    // shut the gate only for the read it wants to hold.
    bool open_ = true;
};

// A list pane filling a form, on a temporary folder, as the user meets it.
class ShellListViewTest : public ::testing::Test
{
protected:
    // The form stays hidden until a test shows it. Tests that look only at rows can call setFolder
    // directly on the hidden form, as the sorting tests do.
    ShellListViewTest()
    {
        form.setClientSize(500, 300);
        list = new TShellListView(&form);
        list->setAlign(framework::TAlign::alClient);
        // Reads finish inside setFolder here; the background path has a test of its own.
        list->rows().setReadWait(60000);
    }
    // A read the gate still holds ends before the list waits for it on its way out.
    ~ShellListViewTest() override { gate.open(); }

    // An empty argument stands for the root of the temporary tree. The window is exposed before
    // the folder is set, so that later clicks and row rectangles refer to a real layout. A failed
    // ASSERT leaves this function only, before the folder is set.
    void show(const std::string &relative = {})
    {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));
        list->setFolder(folderId(relative.empty() ? tree.root() : tree.path(relative)));
    }

    QTableView *view() const { return framework::qt::listViewOf(list); }
    QAbstractItemModel *model() const { return view()->model(); }
    // Made afresh for each use, because a plain QModelIndex is not to be kept once rows have come,
    // gone or moved.
    QModelIndex indexOf(std::string_view name) const { return model()->index(rowNamed(*list, name), 0); }

    // Goes through the view rather than the selection model, so the row becomes both current and
    // selected by the view's own rules. A row chosen before is dropped, which the test of choices
    // made during a read relies on.
    void select(std::string_view name)
    {
        const QModelIndex index = indexOf(name);
        ASSERT_TRUE(index.isValid()) << name;
        view()->setCurrentIndex(index);
    }

    // A row counts as selected only when all its columns are. A name with no row gives false
    // instead of asking the selection model about a negative row.
    bool rowSelected(std::string_view name) const
    {
        const int row = rowNamed(*list, name);
        return row >= 0 && view()->selectionModel()->isRowSelected(row, {});
    }

    ReadGate gate; // before the list, whose reads it may hold
    testsupport::TempTree tree;
    // Members are destroyed in reverse order, so the form goes first, while the tree and the gate
    // that its list's reads may be using still exist.
    framework::TForm form;
    TShellListView *list = nullptr;
};

} // namespace

TEST_F(ShellListViewTest, FoldersFirstThenNaturalOrderWithCaseAside)
{
    // The folders and files are given out of order on purpose, and expected is the whole list: the
    // folders first, then the files.
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::vector<std::string> expected;
    };
    // Worked through for the fourth case: v1.5 leads because 1 is less than 9, and v010 and v10
    // both count as 10, so the bytes decide and '0' before '1' puts v010 first. In the third case
    // zeta stands before .hidden only because it is a folder.
    const Case cases[] = {
        // numbers by value, not by digits
        {{}, {"file10", "file2", "file1"}, {"file1", "file2", "file10"}},
        // case does not decide the order
        {{}, {"beta", "Alpha", "alpha2", "ALPHA10"}, {"Alpha", "alpha2", "ALPHA10", "beta"}},
        // folders come first, each group sorted by itself; hidden items show too
        {{"zeta", "Dir10", "dir9"}, {"a.txt", ".hidden", "B.txt"}, {"dir9", "Dir10", "zeta", ".hidden", "a.txt", "B.txt"}},
        // leading zeros do not change the value; the bytes settle equal values
        {{}, {"v010", "v9", "v10", "v1.5"}, {"v1.5", "v9", "v010", "v10"}},
        // a name that ends where the other goes on comes first; punctuation sorts before digits
        {{}, {"x1", "x", "x.txt", "x_1"}, {"x", "x.txt", "x1", "x_1"}},
        // non-ASCII capitals fold too
        {{}, {"Ärger", "ärger2", "Zebra"}, {"Zebra", "Ärger", "ärger2"}},
    };
    int number = 0;
    for (const Case &c : cases) {
        // Each case gets a folder of its own, case0, case1 and so on, so that no names are left
        // over from the case before.
        const std::string folder = "case" + std::to_string(number++);
        tree.mkdir(folder);
        for (const std::string &name : c.folders)
            tree.mkdir(folder + "/" + name);
        for (const std::string &name : c.files)
            tree.write(folder + "/" + name);
        list->setFolder(folderId(tree.path(folder)));
        EXPECT_EQ(rowNames(*list), c.expected) << folder;
        // The view shows them in that order.
        std::vector<std::string> shown;
        for (int row = 0; row < model()->rowCount(); ++row)
            shown.push_back(model()->index(row, 0).data().toString().toStdString());
        EXPECT_EQ(shown, c.expected) << folder;
    }
}

TEST_F(ShellListViewTest, LinksToFoldersCountAsFolders)
{
    tree.mkdir("real");
    tree.write("afile");
    tree.symlink(tree.path("real"), "zlink");
    // This target does not exist, so the link leads to no folder and is sorted among the files,
    // after afile. The link zlink does lead to one and stands with real, ahead of all the files.
    tree.symlink(tree.path("missing"), "dangling");
    // The target is relative, so the link points at itself and following it fails. The read must
    // still end and list the link as a file.
    tree.symlink("loop", "loop");
    list->setFolder(folderId(tree.root()));
    EXPECT_EQ(rowNames(*list), (std::vector<std::string>{"real", "zlink", "afile", "dangling", "loop"}));
}

TEST_F(ShellListViewTest, ColumnsFollowTheFolder)
{
    tree.write("data.bin", std::string(2048, 'x'));
    show();
    ASSERT_EQ(model()->columnCount(), 4);
    const int row = rowNamed(*list, "data.bin");
    EXPECT_EQ(shownDetail(model(), row, 1), QLocale().formattedDataSize(2048, 1, QLocale::DataSizeTraditionalFormat));
    EXPECT_FALSE(model()->index(row, 2).data().toString().isEmpty());
    EXPECT_FALSE(shownDetail(model(), row, 3).isEmpty());
    EXPECT_FALSE(model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Date Modified"));
    EXPECT_EQ(view()->columnWidth(0), 220);

    // Computer is virtual: names and types only.
    list->setFolder(shell::ItemIdList().child(shell::ItemKind::Computer, {}));
    EXPECT_EQ(model()->columnCount(), 2);
    EXPECT_GT(model()->rowCount(), 0);
    EXPECT_FALSE(model()->index(0, 1).data().toString().isEmpty());
    EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
}

TEST_F(ShellListViewTest, EveryRowShowsTheDetailsOfItsOwnItemInABigFolder)
{
    // The details are kept a block of entries at a time and come back in batches: rows whose
    // items lie in other blocks, or at the edges of one, must each show their own size.
    const int count = 2100;
    for (int i = 0; i < count; ++i)
        tree.write("f" + std::to_string(i), std::string(static_cast<std::size_t>(i % 997), 'x'));
    show();
    ASSERT_EQ(model()->rowCount(), count);
    for (const int row : {0, 1, 1023, 1024, 1025, 2047, 2048, count - 1, 700, 1500}) {
        const std::string name(list->rows().rawName(row));
        const int size = std::stoi(name.substr(1)) % 997;
        EXPECT_EQ(shownDetail(model(), row, 1), QLocale().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat))
            << name;
        EXPECT_FALSE(shownDetail(model(), row, 3).isEmpty()) << name;
    }
}

// A width the user gives a column stays with it in every folder that shows a column of its
// title, also through one with other columns, and a column the user left starts at its own.
TEST_F(ShellListViewTest, AWidthTheUserSetStaysWithItsColumnInEveryFolder)
{
    tree.mkdir("sub");
    show();
    view()->setColumnWidth(0, 300);
    view()->setColumnWidth(1, 90);
    list->setFolder(folderId(tree.path("sub")));
    EXPECT_EQ(view()->columnWidth(0), 300);
    EXPECT_EQ(view()->columnWidth(1), 90);
    list->setFolder(shell::ItemIdList().child(shell::ItemKind::Computer, {})); // Name and Type
    EXPECT_EQ(view()->columnWidth(0), 300);
    list->setFolder(folderId(tree.path("sub")));
    EXPECT_EQ(view()->columnWidth(0), 300);
    EXPECT_EQ(view()->columnWidth(1), 90);
    EXPECT_EQ(view()->columnWidth(2), 140) << "the Type column, never dragged, at its own width";
}

TEST_F(ShellListViewTest, EnterAndDoubleClickOpenFoldersBackspaceGoesBack)
{
    tree.mkdir("outer/inner");
    tree.write("outer/inner/deep.txt");
    tree.write("outer/file.txt");
    show();

    select("outer");
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(list->folder(), folderId(tree.path("outer")));

    const QModelIndex inner = indexOf("inner");
    // The index and the point are taken before any click, because the double click replaces the
    // rows and the index means nothing after that. Both clicks land on the same spot.
    const QPoint at = view()->visualRect(inner).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(list->folder(), folderId(tree.path("outer/inner")));
    EXPECT_EQ(rowNames(*list), std::vector<std::string>{"deep.txt"});

    // Back up: the folder just left is the current, selected row.
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_EQ(list->folder(), folderId(tree.path("outer")));
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "inner"));
    EXPECT_TRUE(rowSelected("inner"));

    list->setAutoNavigate(false);
    select("inner");
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_EQ(list->folder(), folderId(tree.path("outer"))) << "without AutoNavigate nothing opens";
}

TEST_F(ShellListViewTest, TheListKeysDoWhatTheCasesSay)
{
    using namespace sharedcases;
    // An entry ending in a slash is a folder, and the slash is cut off before it is made; any
    // other is a file. An entry must not be empty, because back() needs a last character.
    for (const std::string &entry : kListKeyTree) {
        if (entry.back() == '/')
            tree.mkdir(entry.substr(0, entry.size() - 1));
        else
            tree.write(entry);
    }
    show();
    const auto relative = [&](const std::string &folder) { return folder.empty() ? tree.root() : tree.path(folder); };
    for (const ListKeyCase &c : listKeyCases()) {
        SCOPED_TRACE(c.what);
        // A properties dialog is not modal and stays open after its case, so it would count as
        // shown in the next one. findChildren returns a list of its own, so deleting the dialogs
        // does not disturb the loop.
        for (QDialog *dialog : view()->findChildren<QDialog *>())
            delete dialog;
        list->setAutoNavigate(c.autoNavigate);
        list->setFolder(folderId(relative(c.folder)));
        // An empty current in a case leaves whatever row the list itself has made current after
        // setFolder.
        if (!c.current.empty())
            select(c.current);
        // Alt is the only modifier passed on; a case that needs another one has to have it added
        // here.
        Qt::KeyboardModifiers modifiers;
        if (c.shift.Alt)
            modifiers |= Qt::AltModifier;
        // Whatever is not Enter, Backspace or F5 is sent as F2, so a case with a new key needs its
        // own branch here or it would silently test renaming.
        const Qt::Key key = c.key == framework::TKey::Enter ? Qt::Key_Return
            : c.key == framework::TKey::Backspace          ? Qt::Key_Backspace
            : c.key == framework::TKey::F5                 ? Qt::Key_F5
                                                           : Qt::Key_F2;
        QTest::keyClick(view(), key, modifiers);
        EXPECT_EQ(list->folder(), folderId(relative(c.folderAfter)));
        if (!c.currentAfter.empty()) {
            EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, c.currentAfter));
            EXPECT_TRUE(rowSelected(c.currentAfter));
        }
        const auto dialogs = view()->findChildren<QDialog *>();
        EXPECT_EQ(!dialogs.isEmpty(), c.propertiesShown);
        if (c.propertiesShown && !dialogs.isEmpty()) {
            EXPECT_FALSE(dialogs.front()->isModal()); // the main window goes on working
        }
        // The rename editor sits on the current cell. With no edit open indexWidget gives null,
        // the cast keeps it null, and the comparison then reads as rename not started.
        auto *editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
        EXPECT_EQ(editor != nullptr, c.renameStarted);
        // Escape drops the edit, so the file keeps its name and the next case does not begin with
        // an open editor.
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(ShellListViewTest, BackspaceStopsAtTheDesktopAndWhileEditing)
{
    list->setFolder(shell::ItemIdList());
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_TRUE(list->folder().isDesktop());

    tree.write("name.txt");
    show();
    select("name.txt");
    view()->edit(view()->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // End first moves the cursor behind the last character and clears any selection in the editor.
    // Otherwise Backspace could delete selected text instead of the single final t that turns
    // name.txt into name.tx.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(list->folder(), folderId(tree.root()));
    EXPECT_EQ(editor->text(), QStringLiteral("name.tx"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(ShellListViewTest, F5KeepsSelectionCurrentRowAndScroll)
{
    for (int i = 0; i < 300; ++i)
        tree.write("file" + std::to_string(i));
    show();
    const QModelIndex first = indexOf("file120");
    const QModelIndex second = indexOf("file150");
    // Select without Clear adds to the selection, so file120 stays chosen when file150 is added
    // and made current. The fixture's select() would leave one row only.
    view()->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view()->selectionModel()->setCurrentIndex(second, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view()->verticalScrollBar()->setValue(90);
    // The bar limits a value to its range, so what it really took is read back. A value above zero
    // proves that the list is long enough to scroll at all.
    const int scrolled = view()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    // New names sort in before the selected rows and push them down.
    tree.write("a-new");
    tree.write("b-new");
    ::unlink(tree.path("file10").c_str());
    // Two names come in above the selected rows and file10 goes, so file120 moves from row 120 to
    // 121 and file150 from 150 to 151. A selection kept by row number would now be on the wrong
    // files.
    QTest::keyClick(view(), Qt::Key_F5);

    EXPECT_EQ(model()->rowCount(), 301);
    std::vector<std::string> selected;
    for (const QModelIndex &index : view()->selectionModel()->selectedRows())
        selected.emplace_back(list->rows().rawName(index.row()));
    // The selection model promises no order for the selected rows, so the names are sorted before
    // they are compared.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"file120", "file150"}));
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "file150"));
    EXPECT_EQ(view()->verticalScrollBar()->value(), scrolled);

    // The current item is gone: the focus stays at its height.
    const int row = view()->currentIndex().row();
    ::unlink(tree.path("file150").c_str());
    list->refresh();
    // file150 stood in row 151; once it is gone file151 moves up into that row and becomes the
    // current item.
    EXPECT_EQ(view()->currentIndex().row(), row);
}

TEST_F(ShellListViewTest, WithAutoRefreshItemsComeGoAndChangeNamesByThemselvesKeepingTheSelection)
{
    tree.write("b");
    tree.write("d");
    show();
    EXPECT_EQ(list->changeWatch(), nullptr) << "off unless asked for";
    list->setAutoRefresh(true);
    ASSERT_NE(list->changeWatch(), nullptr);
    select("d");
    const auto names = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < list->rows().rowCount(); ++row)
            shown.emplace_back(list->rows().rawName(row));
        return shown;
    };

    tree.write("a");
    ASSERT_EQ(::rename(tree.path("b").c_str(), tree.path("c").c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"a", "c", "d"}; }, 5000));
    EXPECT_TRUE(rowSelected("d"));
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "d"));
    ::unlink(tree.path("a").c_str());
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"c", "d"}; }, 5000));

    // The selected and current item renamed by another program: the row under its new name is.
    ASSERT_EQ(::rename(tree.path("d").c_str(), tree.path("e").c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"c", "e"}; }, 5000));
    EXPECT_TRUE(rowSelected("e"));
    EXPECT_FALSE(rowSelected("c"));
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "e"));
    ASSERT_EQ(::rename(tree.path("e").c_str(), tree.path("d").c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"c", "d"} && rowSelected("d"); }, 5000));

    // A storm of thousands of changes ends in one list equal to the folder.
    std::vector<std::string> expected{"c", "d"};
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "s" + std::to_string(i);
        tree.write(name);
        if (i % 3 == 1)
            ::rename(tree.path(name).c_str(), tree.path(name + "x").c_str());
        else if (i % 3 == 2)
            ::unlink(tree.path(name).c_str());
        if (i % 3 == 0)
            expected.push_back(name);
        else if (i % 3 == 1)
            expected.push_back(name + "x");
    }
    std::vector<std::string> shown;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shown = names();
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        return shown == expected;
    }, 20000)) << shown.size() << " rows, " << expected.size() << " items";
    EXPECT_TRUE(rowSelected("d"));

    list->setAutoRefresh(false);
    EXPECT_EQ(list->changeWatch(), nullptr);
}

TEST_F(ShellListViewTest, OnChangeReportsSelectionAndFocus)
{
    for (int i = 0; i < 40; ++i)
        tree.write("f" + std::to_string(i));
    show();
    std::vector<std::pair<int, TItemChange>> changes;
    list->OnChange = [&](framework::TObject *sender, framework::TListItem *item, TItemChange change) {
        EXPECT_EQ(sender, list);
        changes.emplace_back(item ? item->Index() : -1, change);
    };

    // Reported once the view has handled the input, each changed row once.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(model()->index(2, 0)).center());
    EXPECT_TRUE(changes.empty()) << "not inside the view's handling of the click";
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, (std::vector<std::pair<int, TItemChange>>{{2, TItemChange::ctState}}));

    changes.clear();
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, (std::vector<std::pair<int, TItemChange>>{
                           {2, TItemChange::ctState}, {3, TItemChange::ctState}, {4, TItemChange::ctState}}));

    // Select all touches every row at once: one report for the whole list.
    changes.clear();
    view()->selectAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, (std::vector<std::pair<int, TItemChange>>{{-1, TItemChange::ctState}}));
}

// A row is one item: whichever of its columns is clicked, the row is chosen with its name as the
// current cell, the keys move from row to row, and only a click on the name itself renames.
TEST_F(ShellListViewTest, ARowIsOneItemWhicheverOfItsColumnsIsClicked)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        tree.write(name, "text");
    show();
    const auto centreOf = [&](std::string_view name, int column) {
        return view()->visualRect(model()->index(rowNamed(*list, name), column)).center();
    };
    const auto editorOf = [&](std::string_view name) {
        return qobject_cast<QLineEdit *>(view()->indexWidget(indexOf(name)));
    };
    const int lastColumn = model()->columnCount() - 1;

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf("b.txt", lastColumn));
    EXPECT_EQ(view()->currentIndex(), indexOf("b.txt"));
    EXPECT_TRUE(rowSelected("b.txt"));
    // A second click on the chosen row's date leaves the name alone.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf("b.txt", lastColumn));
    // A click on a selected item opens the editor only after the double click time has run out, so
    // looking at once would prove nothing. The wait also keeps the next click from being taken as
    // the second half of a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(editorOf("b.txt"), nullptr);

    struct Step {
        Qt::Key key;
        const char *currentAfter;
    };
    // The steps build on each other: from b.txt End goes to d.txt, Home to a.txt, Right stays,
    // Down goes to b.txt and Left stays. They must end on b.txt, which F2 is about to rename.
    const Step steps[] = {
        {Qt::Key_End, "d.txt"}, {Qt::Key_Home, "a.txt"}, {Qt::Key_Right, "a.txt"},
        {Qt::Key_Down, "b.txt"}, {Qt::Key_Left, "b.txt"},
    };
    for (const Step &step : steps) {
        QTest::keyClick(view(), step.key);
        EXPECT_EQ(view()->currentIndex(), indexOf(step.currentAfter)) << QKeySequence(step.key).toString().toStdString();
        EXPECT_TRUE(rowSelected(step.currentAfter));
    }
    QTest::keyClick(view(), Qt::Key_F2);
    QLineEdit *editor = editorOf("b.txt");
    ASSERT_NE(editor, nullptr) << "F2 renames the current row by its name";
    EXPECT_EQ(editor->text(), QStringLiteral("b.txt"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::qWait(QApplication::doubleClickInterval() + 100); // a click right after a close opens nothing

    // A click on the chosen row's name is the one that renames.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centreOf("b.txt", 0));
    // Waited for rather than checked at once, because the editor opens only after the double click
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editorOf("b.txt") != nullptr; }, 3000));
}

// Rows are given one height without asking any of them: it must fit what a real row shows.
TEST_F(ShellListViewTest, EveryRowFitsItsIconAndName)
{
    tree.mkdir("folder");
    tree.write("notes.txt", "text");
    show();
    QStyleOptionViewItem option;
    option.initFrom(view());
    const int iconSide = view()->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view());
    // initFrom takes over the general state of the widget but not the icon size, which belongs to
    // the item options. It is set here so that the delegate measures a name together with its
    // icon.
    option.decorationSize = QSize(iconSide, iconSide);
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex name = model()->index(row, 0);
        EXPECT_GE(view()->rowHeight(row), view()->itemDelegate()->sizeHint(option, name).height())
            << name.data().toString().toStdString();
    }
}

TEST_F(ShellListViewTest, EveryColumnHeadingFitsItsText)
{
    tree.write("data.bin", "x");
    show();
    const QHeaderView *header = view()->horizontalHeader();
    ASSERT_EQ(model()->columnCount(), 4);
    const QFontMetrics metrics(header->font());
    EXPECT_GE(header->sizeHint().height(), metrics.height());
    EXPECT_EQ(header->height(), header->sizeHint().height());
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QString heading = model()->headerData(column, Qt::Horizontal).toString();
        // Strictly greater, so that the section has some room beside the text and does not just
        // match its width.
        EXPECT_GT(header->sectionSizeHint(column), metrics.horizontalAdvance(heading)) << heading.toStdString();
    }
}

// The line that stands in the list's place for a folder that cannot be read; empty when hidden.
QString unreadableNote(const QTableView *view)
{
    const auto *note = view->findChild<QLabel *>(QStringLiteral("unreadableNote"));
    const QString shown = note && note->isVisibleTo(view) ? note->text() : QString();
    EXPECT_EQ(view->accessibleDescription(), shown) << "a screen reader hears what the list shows";
    return shown;
}

TEST_F(ShellListViewTest, AFolderThatCannotBeReadSaysWhyInTheListsPlace)
{
    tree.mkdir("gone");
    tree.write("gone/a");
    tree.write("not-a-folder");
    tree.mkdir("empty");
    show("gone");
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_EQ(unreadableNote(view()), QString());

    ::unlink(tree.path("gone/a").c_str());
    ::rmdir(tree.path("gone").c_str());
    list->refresh();
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_FALSE(list->rows().readable());
    EXPECT_EQ(unreadableNote(view()), QStringLiteral("This folder cannot be read: ") + QString::fromUtf8(std::strerror(ENOENT)));

    const struct {
        const char *folder;
        int error;
    } cases[] = {
        {"not-a-folder", ENOTDIR},
        {"empty", 0}, // empty, and read: no note
        {"locked", EACCES},
    };
    tree.mkdir("locked", 0);
    for (const auto &c : cases) {
        if (c.error == EACCES && ::geteuid() == 0)
            continue; // the superuser reads every folder
        list->setFolder(folderId(tree.root()).child(shell::ItemKind::FileSystem, c.folder));
        EXPECT_EQ(model()->rowCount(), 0) << c.folder;
        const QString expected = c.error ? QStringLiteral("This folder cannot be read: ") + QString::fromUtf8(std::strerror(c.error))
                                         : QString();
        EXPECT_EQ(unreadableNote(view()), expected) << c.folder;
    }
}

TEST_F(ShellListViewTest, AFolderDeeperThanTheSystemsPathLimitLists)
{
    // Each folder is made relative to its parent: the whole path is too long for one call.
    const std::string step(200, 'd');
    shell::ItemIdList deep = folderId(tree.root());
    std::vector<int> chain{::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    ASSERT_GE(chain.back(), 0);
    for (std::size_t length = tree.root().size(); length <= PATH_MAX; length += 1 + step.size()) {
        ASSERT_EQ(::mkdirat(chain.back(), step.c_str(), 0755), 0);
        chain.push_back(::openat(chain.back(), step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(chain.back(), 0);
        deep = deep.child(shell::ItemKind::FileSystem, step);
    }
    ASSERT_EQ(::mkdirat(chain.back(), "inside", 0755), 0);

    show();
    list->setFolder(deep);
    list->rows().waitForRead();
    EXPECT_TRUE(list->rows().readable()) << list->rows().unreadableText();
    EXPECT_EQ(model()->rowCount(), 1);
    EXPECT_GE(rowNamed(*list, "inside"), 0);
    EXPECT_EQ(unreadableNote(view()), QString());

    // Taken down the same way: the fixture's whole-path calls stop at the limit.
    ::unlinkat(chain.back(), "inside", AT_REMOVEDIR);
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        ::close(chain[i]);
        ::unlinkat(chain[i - 1], step.c_str(), AT_REMOVEDIR);
    }
    ::close(chain.front());
}

TEST_F(ShellListViewTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    const std::string raw = "caf\xe9-\xff.txt"; // Latin-1 bytes, not UTF-8
    tree.write(raw);
    show();
    const int row = rowNamed(*list, raw);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->rows().rawName(row), raw);
    EXPECT_EQ(list->rows().itemId(row).last().name, raw);
    EXPECT_EQ(model()->index(row, 0).data().toString(), QStringLiteral("caf\u00E9-\u00FF.txt"));
    EXPECT_FALSE(shownDetail(model(), row, 3).isEmpty()) << "details are read with the raw name";

    // Committing the shown text unchanged renames nothing.
    view()->setCurrentIndex(model()->index(row, 0));
    view()->edit(view()->currentIndex());
    auto *editor = view()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    struct stat st;
    EXPECT_EQ(::lstat(tree.path(raw).c_str(), &st), 0);
    EXPECT_EQ(rowNamed(*list, raw), row);

    // A new name reaches the file through its original bytes (F2 starts the edit).
    QTest::keyClick(view(), Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // A screen reader hears what the editor is for when it takes the focus.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name).toStdString(), "New name");
    editor->setText(QStringLiteral("caf\u00e9-fixed.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_NE(::lstat(tree.path(raw).c_str(), &st), 0);
    EXPECT_EQ(::lstat(tree.path("caf\xc3\xa9-fixed.txt").c_str(), &st), 0);
    const int renamed = rowNamed(*list, "caf\xc3\xa9-fixed.txt");
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(view()->currentIndex().row(), renamed);
    EXPECT_TRUE(view()->selectionModel()->isRowSelected(renamed, {}));
}

TEST_F(ShellListViewTest, BidiControlsShowAsEscapesAndTheEditorMapsThemBack)
{
    const std::string raw = "invoice\u202Efdp.exe"; // reads as "invoiceexe.pdf" when left to act
    tree.write(raw);
    show();
    const int row = rowNamed(*list, raw);
    ASSERT_GE(row, 0);
    EXPECT_EQ(model()->index(row, 0).data().toString(), QStringLiteral("invoice<U+202E>fdp.exe"));

    // The editor opens on the shown text; committed unchanged, it renames nothing.
    view()->setCurrentIndex(model()->index(row, 0));
    QTest::keyClick(view(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("invoice<U+202E>fdp.exe"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    struct stat st;
    EXPECT_EQ(::lstat(tree.path(raw).c_str(), &st), 0);

    // An escape left in place stands for the character; one removed is gone from the name.
    const struct {
        QString typed;
        std::string onDisk;
    } edits[] = {
        {QStringLiteral("invoice<U+202E>fdp.exe.old"), "invoice\u202Efdp.exe.old"},
        {QStringLiteral("invoicefdp.exe"), "invoicefdp.exe"},
    };
    for (const auto &edit : edits) {
        QTest::keyClick(view(), Qt::Key_F2);
        editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(edit.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(::lstat(tree.path(edit.onDisk).c_str(), &st), 0) << edit.typed.toStdString();
        EXPECT_EQ(rowNamed(*list, edit.onDisk), view()->currentIndex().row());
    }
}

TEST_F(ShellListViewTest, ARefusedNameShowsTheErrorBoxAndKeepsTheItem)
{
    tree.write("one.txt");
    tree.write("two.txt");
    show();
    // Must be in place before the name is committed, so that the error box the refusal raises is
    // recorded.
    frameworktest::ErrorBoxRecorder recorder;

    select("one.txt");
    view()->edit(view()->currentIndex());
    auto *editor = view()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("two.txt")); // taken: never replaced
    QTest::keyClick(editor, Qt::Key_Return);
    settle();

    // ASSERT stops the test when there is no box, since front() on an empty list is undefined.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes.front().second.find("one.txt"), std::string::npos) << recorder.boxes.front().second;
    EXPECT_EQ(rowNames(*list), (std::vector<std::string>{"one.txt", "two.txt"}));
    struct stat st;
    EXPECT_EQ(::lstat(tree.path("one.txt").c_str(), &st), 0);
}

TEST_F(ShellListViewTest, TheContextMenuActsOnTheActionRow)
{
    tree.write("one.txt");
    tree.write("two.txt");
    show();
    select("two.txt");
    // Queued before the event is sent, because the menu runs its own event loop and sendEvent
    // comes back only when the menu closes. This call runs inside that loop and picks the entry.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            // The ampersand marks the shortcut letter and is dropped before comparing. text()
            // returns a copy, so the action keeps its own text.
            if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Rename"))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The point lies in the top row, one.txt, while two.txt is selected. The menu must act on the
    // selected row and not on the one under the point, so the editor has to open on two.txt alone.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view()->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view()->viewport(), &event);
    EXPECT_NE(view()->indexWidget(indexOf("two.txt")), nullptr);
    EXPECT_EQ(view()->indexWidget(indexOf("one.txt")), nullptr);

    // With nothing selected there is no menu.
    QTest::keyClick(qobject_cast<QLineEdit *>(view()->indexWidget(indexOf("two.txt"))), Qt::Key_Escape);
    view()->clearSelection();
    QContextMenuEvent none(QContextMenuEvent::Keyboard, QPoint(5, 5), view()->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view()->viewport(), &none);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ShellListViewTest, WhatLiesInTheTrashKeepsItsName)
{
    tree.write("doomed.txt");
    ASSERT_TRUE(shell::FileOperations::moveToTrash(folderId(tree.path("doomed.txt"))).ok);
    form.Show();
    list->setFolder(shell::ItemIdList().child(shell::ItemKind::Trash, {}));
    const int row = rowNamed(*list, "doomed.txt");
    ASSERT_GE(row, 0);
    const QModelIndex index = model()->index(row, 0);
    view()->setCurrentIndex(index);
    // Three ways to start a rename are tried in turn: the key, the view's own edit() and
    // startRename(). Each must leave the cell without an editor.
    QTest::keyClick(view(), Qt::Key_F2);
    EXPECT_EQ(view()->indexWidget(index), nullptr);
    view()->edit(index);
    EXPECT_EQ(view()->indexWidget(index), nullptr);
    list->startRename(row);
    EXPECT_EQ(view()->indexWidget(index), nullptr);
    // Deletes the whole folder that homeTrashPath() names, not just doomed.txt, so that nothing
    // trashed here is met by a later test.
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(ShellListViewTest, ReadsThatTakeLongerFinishInTheBackground)
{
    tree.mkdir("a");
    tree.mkdir("b");
    for (int i = 0; i < 50; ++i) {
        tree.write("a/file" + std::to_string(i));
        tree.write("b/other" + std::to_string(i));
    }
    list->rows().setReader(gate.reader());
    show("a");
    select("file20");
    // With no waiting time setFolder returns while the read still runs. It is set only after the
    // first folder is in, so the test starts from a full list.
    list->rows().setReadWait(0);

    // Another folder: the old rows go at once, before the new ones are in.
    gate.close();
    list->setFolder(folderId(tree.path("b")));
    ASSERT_TRUE(list->isReading());
    EXPECT_EQ(list->folder(), folderId(tree.path("b")));
    // The new folder is already reported while its rows are still missing. The list must be empty
    // then, or rows of a would appear as the contents of b.
    EXPECT_EQ(list->rows().rowCount(), 0);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(view()->viewport()->cursor().shape(), Qt::BusyCursor);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isReading(); }, 10000));
    EXPECT_EQ(model()->rowCount(), 50);
    EXPECT_EQ(list->rows().rawName(0), "other0");
    EXPECT_NE(view()->viewport()->cursor().shape(), Qt::BusyCursor);

    // F5 in the background: the rows stay until the new ones are in, then the selection is back.
    select("other30");
    tree.write("b/another");
    gate.close();
    QTest::keyClick(view(), Qt::Key_F5);
    ASSERT_TRUE(list->isReading());
    EXPECT_EQ(list->rows().rowCount(), 50);
    EXPECT_EQ(model()->rowCount(), 50);
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "other30"));
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isReading(); }, 10000));
    // The new file makes 51 rows and sorts before the others, so other30 moves from row 30 to 31.
    // The checks that follow look it up by name for that reason.
    EXPECT_EQ(model()->rowCount(), 51);
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "other30"));
    EXPECT_TRUE(rowSelected("other30"));
}

TEST_F(ShellListViewTest, RowsChosenWhileAReReadRunsStayChosenWhenItsRowsComeIn)
{
    for (int i = 0; i < 50; ++i)
        tree.write("file" + std::to_string(i));
    list->rows().setReader(gate.reader());
    show();
    select("file10");
    list->rows().setReadWait(0);

    tree.write("another");
    gate.close();
    QTest::keyClick(view(), Qt::Key_F5);
    ASSERT_TRUE(list->isReading());
    select("file40"); // the user goes on while the folder is read again
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isReading(); }, 10000));
    EXPECT_EQ(model()->rowCount(), 51);
    // When F5 was pressed file10 was chosen. The choice made during the read is the newer one and
    // must win over the selection held at its start.
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "file40"));
    EXPECT_TRUE(rowSelected("file40"));
    EXPECT_FALSE(rowSelected("file10"));

    // A rename asks for its new name to be chosen; with no other choice meanwhile it is.
    gate.close();
    // The row is looked up in the list as it stands before the rename. The rename starts a new
    // read, which the closed gate holds, so the new name can be chosen only once its row has come
    // in.
    list->nativeRename(rowNamed(*list, "file40"), "renamed");
    ASSERT_TRUE(list->isReading());
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isReading(); }, 10000));
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "renamed"));
    EXPECT_TRUE(rowSelected("renamed"));
}

TEST_F(ShellListViewTest, TheModelKeepsItsPromisesAcrossFoldersAndReReads)
{
    tree.mkdir("a/deeper");
    for (int i = 0; i < 20; ++i)
        tree.write("a/f" + std::to_string(i));
    show();
    // Attached once the first folder is in, so it sees the following changes: another folder, a
    // re-read with one more file, a switch to two columns and back to four, and finally an empty
    // folder.
    frameworktest::ModelChecker checker(model());
    list->setFolder(folderId(tree.path("a")));
    select("f3");
    tree.write("a/new");
    list->refresh();
    list->setFolder(shell::ItemIdList().child(shell::ItemKind::Computer, {}));
    list->setFolder(folderId(tree.path("a/deeper")));
    EXPECT_EQ(model()->rowCount(), 0);
}

TEST_F(ShellListViewTest, TheTreeFollowsFoldersOpenedInTheList)
{
    tree.mkdir("outer/inner");
    auto *folders = new framework::TShellTreeView(&form);
    folders->setAlign(framework::TAlign::alLeft);
    folders->setShellListView(list);
    list->setShellTreeView(folders);
    // Called only after both links are set, so that each control already knows the other, and
    // before any folder is shown.
    list->loaded();
    folders->loaded();
    show("outer");

    select("inner");
    QTest::keyClick(view(), Qt::Key_Return);
    // Asks whether both ids mean the same folder instead of comparing them, because the tree may
    // have reached it by another route than the parsed path.
    EXPECT_TRUE(shell::Namespace::sameObject(folders->selectedFolder(), folderId(tree.path("outer/inner"))));
    QTest::keyClick(view(), Qt::Key_Backspace);
    EXPECT_TRUE(shell::Namespace::sameObject(folders->selectedFolder(), folderId(tree.path("outer"))));
    EXPECT_EQ(list->folder(), folderId(tree.path("outer")));
}

TEST_F(ShellListViewTest, TypingFindsARowByTheStartOfItsName)
{
    for (const char *name : {"alpha", "Beta.txt", "beta2.txt", "gamma"})
        tree.write(name);
    show();
    view()->setFocus();
    QTest::keyClicks(view(), "BET");
    // The typed capitals match both Beta.txt and beta2.txt. The first in list order wins, and that
    // is Beta.txt, since the dot sorts before the digit.
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "Beta.txt"));
    // Keys typed within the interval extend the search text. Without this pause the g would make
    // it BETg, which no name starts with.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view(), "g");
    EXPECT_EQ(view()->currentIndex().row(), rowNamed(*list, "gamma"));
}
