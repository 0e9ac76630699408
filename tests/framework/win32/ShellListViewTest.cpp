// The file list on the system's owner-data list view: the shell's columns and texts for a
// file-system folder (a folder read slowly gets its columns with its rows), work only for rows
// on screen, the keys' shared cases, opening folders
// (with the tree following), reading again with the selection kept, the change reports, renaming
// in place and the context menu, all through the control's own messages.
#include "framework/Exception.h"
#include "framework/win32/CommandMenu.h"
#include "framework/win32/ShellIcons.h"
#include "framework/win32/ShellListPeer.h"
#include "framework/win32/ShellProperties.h"

#include "ListKeyCases.h"
#include "ShellPanesFixture.h"
#include "SystemMessage.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include <shlobj.h>

#include <mutex>
#include <set>

using namespace panetest;
using framework::TItemChange;
using framework::win32::CommandMenuChoice;
using framework::win32::setCommandMenuChooser;

namespace {

// Drives a linked tree and list pane with real window messages and checks what the list control
// then holds against the shell, the row store and the files on disk. A test lays out files, shows
// the panes, opens a folder and waits for its rows before it asks the control anything, because
// folders, detail texts and icons are read off the window's thread and arrive through the message
// loop. Helpers here turn those waits and the control's raw messages into plain questions.
// Readers, column openers, menus and change handlers are swapped to hold work back or to count it.
class ListPane : public ShellPanesTest
{
protected:
    framework::win32::ShellListPeer &peer() const
    {
        return dynamic_cast<framework::win32::ShellListPeer &>(*list().listPeer());
    }
    // The number of columns is asked of the header window, as the list view has no message for it.
    // Titles are cut at 127 characters by the buffer.
    std::vector<std::string> columnTitles() const
    {
        std::vector<std::string> titles;
        const HWND header = reinterpret_cast<HWND>(SendMessageW(listWindow(), LVM_GETHEADER, 0, 0));
        const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 128;
            SendMessageW(listWindow(), LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
            titles.push_back(testsupport::narrow(text));
        }
        return titles;
    }
    // The match is a case-sensitive part of the title and the first hit wins; -1 means no such
    // column. Tests ask for "odified" so that both "Modified" and "Date modified" are found.
    int columnTitled(const std::string &part) const
    {
        const std::vector<std::string> titles = columnTitles();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (titles[i].find(part) != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }
    int iconOf(int row) const
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        SendMessageW(listWindow(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }
    // A row's detail texts come from a worker: the first ask sends for them, the message loop
    // brings them in.
    std::string detailText(int row, int column)
    {
        // This result is thrown away: the call is there to make the control ask for the text,
        // which starts the worker. Without it there might be nothing to wait for.
        cellText(row, column);
        // Gives up after about 1000 rounds of 10 ms without failing by itself; the caller then
        // sees whatever text the cell holds, and its own check fails.
        for (int waited = 0; !peer().detailsSettled() && waited < 10000; waited += 10) {
            Sleep(10);
            pump();
        }
        return cellText(row, column);
    }
    void showFolder(const std::string &relative)
    {
        list().setFolder(idOf(relative));
        // A failed ASSERT leaves only this helper and the test goes on, so tests check the row
        // count or a row's index before they rely on the rows.
        ASSERT_TRUE(list().waitForRows(10000));
        pump();
    }
    HWND editor() const { return reinterpret_cast<HWND>(SendMessageW(listWindow(), LVM_GETEDITCONTROL, 0, 0)); }
    void finishEditing(const std::string &name) const
    {
        // An edit must already be open, which callers assert first. The text is replaced as a
        // whole, and Enter goes to the edit, not the list, because the focus is moved there before
        // the key.
        const HWND edit = editor();
        SetWindowTextW(edit, testsupport::widen(name).c_str());
        SetFocus(edit);
        win32test::pressKey(VK_RETURN);
        pump();
    }
    void pressWith(const std::vector<int> &held, UINT key) const
    {
        win32test::withKeysDown(held, [&] { win32test::pressKey(key); });
    }
    // The shown name of a row with the name a file was given: the shell may hide its extension.
    std::string shownName(const std::string &fileName) const
    {
        // Cuts at the first dot: "one.txt" is looked up as "one", which finds a row shown as "one"
        // or as "one.txt". A name without a dot is used whole, and a missing row gives an empty
        // string.
        const int row = rowNamed(fileName.substr(0, fileName.find('.')));
        return row >= 0 ? cellText(row, 0) : std::string();
    }
};

// Records the list's change events: the row (-1 for none) and the kind of change.
struct Changes {
    explicit Changes(TShellListView &list)
    {
        // Takes the place of any handler the list had. It captures this, so events land in this
        // very object and not in a copy of it.
        list.OnChange = [this](framework::TObject *, framework::TListItem *item, TItemChange change) {
            seen.emplace_back(item ? item->Index() : -1, change);
        };
    }
    // Order and repeats are dropped, since one user action may report the same row several times.
    // A -1 in the set stands for a report without an item.
    std::set<int> rows() const
    {
        std::set<int> out;
        for (const auto &change : seen)
            out.insert(change.first);
        return out;
    }
    std::vector<std::pair<int, TItemChange>> seen;
};

} // namespace

TEST_F(ListPane, AFileSystemFolderShowsTheShellsColumnsTextsAndIcons)
{
    build({"sub/", "b.bin"});
    // 3000 bytes is enough for the shell to give the size in KB. The check looks only for the
    // unit, because rounding and number format are the shell's.
    files.write("data.txt", std::string(3000, 'x'));
    panes->loadAndShow();
    showFolder("");

    EXPECT_EQ(rowCountInControl(), 3);
    EXPECT_EQ(cellText(0, 0), "sub") << "folders first";
    const int size = columnTitled("Size");
    const int type = columnTitled("Type");
    const int modified = columnTitled("odified");
    // Greater than 0, not just found: column 0 holds the name, so both -1 (missing) and 0 would be
    // wrong here.
    ASSERT_GT(size, 0) << ::testing::PrintToString(columnTitles());
    ASSERT_GT(type, 0);
    ASSERT_GT(modified, 0);
    const int data = rowNamed("data");
    ASSERT_GE(data, 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cellText(row, 0), list().rows().displayName(row));
    EXPECT_NE(detailText(data, size).find("KB"), std::string::npos) << cellText(data, size);
    EXPECT_NE(detailText(data, type), "");
    EXPECT_NE(detailText(data, modified), "");
    EXPECT_NE(detailText(0, type), "") << "a folder has a type too";
    EXPECT_GE(iconOf(0), 0);
    EXPECT_GE(iconOf(data), 0);
    EXPECT_NE(iconOf(0), iconOf(data)) << "a folder's icon is not a file's";
}

namespace {

// The disk behind the list's details, hung while shut: every read of an item waits inside.
struct HungDisk {
    // Guards shut and reads, which the worker and the test thread both touch.
    std::mutex mutex;
    std::condition_variable changed;
    bool shut = true;
    int reads = 0;
    void open()
    {
        {
            // The flag changes under the lock so that a reader which has just seen shut as true
            // cannot miss the notification before it starts to wait.
            const std::lock_guard lock(mutex);
            shut = false;
        }
        changed.notify_all();
    }
};

// Stands between the list and the shell's own columns: a read is counted, held until the disk
// opens, then passed on. The disk is shared by pointer, so it lives on while a worker still holds
// this object, even after the test has let go of it.
class BlockingColumns final : public shell::DetailColumns
{
public:
    BlockingColumns(std::shared_ptr<HungDisk> disk, const shell::ItemIdList &folder, const std::vector<int> &columns)
        : disk_(std::move(disk))
        , folder_(folder)
        , columns_(columns)
    {
    }
    void read(const shell::DetailAsk &ask, shell::EntryDetails &out) override
    {
        {
            std::unique_lock lock(disk_->mutex);
            // Counted before the wait, so the test can see that a read has arrived while it is
            // still stuck. The wait gives the mutex up, which lets the test look at the count and
            // open the disk.
            ++disk_->reads;
            disk_->changed.wait(lock, [&] { return !disk_->shut; });
        }
        // Opened at the first read and only after the disk has answered, so the shell's real
        // columns are not touched while the disk is shut. It happens on the thread that reads,
        // outside the lock.
        if (!real_)
            real_ = shell::openDetailColumns(folder_, columns_);
        real_->read(ask, out);
    }

private:
    std::shared_ptr<HungDisk> disk_;
    shell::ItemIdList folder_;
    std::vector<int> columns_;
    std::unique_ptr<shell::DetailColumns> real_;
};

} // namespace

TEST_F(ListPane, APaintReadsNoItemAndTheDetailsFillInOnceTheDiskAnswers)
{
    files.write("data.txt", std::string(3000, 'x'));
    auto disk = std::make_shared<HungDisk>();
    // Set before the panes load, so that columns opened from the start go through the hung disk.
    peer().details().setOpener([disk](const shell::ItemIdList &folder, const std::vector<int> &columns) {
        return std::make_unique<BlockingColumns>(disk, folder, columns);
    });
    panes->loadAndShow();
    showFolder("");
    UpdateWindow(listWindow()); // paints with the disk hung: this returns
    const int size = columnTitled("Size");
    ASSERT_GT(size, 0);
    const int data = rowNamed("data");
    ASSERT_GE(data, 0);
    EXPECT_EQ(cellText(data, 0), list().rows().displayName(data));
    // The name comes with the row, but the size needs a read that is still stuck, so its cell is
    // empty rather than holding up the window.
    EXPECT_EQ(cellText(data, size), "");
    for (int waited = 0; waited < 5000; waited += 10) {
        pump();
        const std::lock_guard lock(disk->mutex);
        if (disk->reads > 0)
            break;
        Sleep(10);
    }
    {
        const std::lock_guard lock(disk->mutex);
        EXPECT_GT(disk->reads, 0) << "the shown rows were asked for, on a worker";
    }
    // Must come before detailText: with the disk shut the details would not settle and the wait
    // would run to its end.
    disk->open();
    EXPECT_NE(detailText(data, size).find("KB"), std::string::npos) << cellText(data, size);
}

TEST_F(ListPane, AFolderReadSlowlyComesWithItsOwnColumnsAndTheOldOnesStayMeanwhile)
{
    // From the computer's columns (no date) to a file folder's, over a read held back: the
    // columns are read beside the rows, never on the window's thread.
    build({"slow/", "slow/inside.txt"});
    // The shell allocates this id list and the caller has to free it with CoTaskMemFree.
    LPITEMIDLIST drives = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
    const shell::ItemIdList computer = shell::ItemIdList::fromRaw(drives);
    CoTaskMemFree(drives);
    panes->loadAndShow();
    list().setFolder(computer);
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    const std::vector<std::string> computerColumns = columnTitles();
    // A precondition for the end of the test: a date column can only prove that the new columns
    // came in if the old ones had none.
    ASSERT_LT(columnTitled("odified"), 0) << ::testing::PrintToString(computerColumns);

    // The test thread holds this mutex and the reader must take it, so the read of "slow" cannot
    // finish before held.unlock(). This works only because the reader runs on another thread; on
    // this one it would lock against itself.
    std::mutex gate;
    std::unique_lock held(gate);
    list().rows().setReader([&](const shell::ItemIdList &folder) {
        std::lock_guard wait(gate);
        return shell::readSortedFolder(folder);
    });
    list().setFolder(idOf("slow"));
    ASSERT_TRUE(list().isReading());
    pump();
    // The old rows go as soon as the new read starts, while their columns stay.
    EXPECT_EQ(rowCountInControl(), 0);
    EXPECT_EQ(columnTitles(), computerColumns) << "no rows yet: the columns they will come with are not in";

    held.unlock();
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    EXPECT_EQ(rowCountInControl(), 1);
    EXPECT_GT(columnTitled("odified"), 0) << ::testing::PrintToString(columnTitles());
    EXPECT_NE(detailText(0, columnTitled("Type")), "") << "the rows' texts come through the new folder";
}

TEST_F(ListPane, EveryRowEndsWithTheShellsIconForItsItemAlsoWhereTheItemPicksItsOwn)
{
    // A program and a folder may carry icons of their own: those come from the item, later.
    // A folder marked read-only takes the icon its desktop.ini names; a plain one never asks.
    build({"sub/", "custom/", "notes.txt", "no-extension"});
    // The test's own executable serves as a real program file, so the shell has an actual image to
    // look into for an icon.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_TRUE(CopyFileW(self, testsupport::widen(files.path("tool.exe")).c_str(), FALSE));
    files.write("custom\\desktop.ini", "[.ShellClassInfo]\r\nIconResource=shell32.dll,3\r\n");
    ASSERT_TRUE(SetFileAttributesW(testsupport::widen(files.path("custom")).c_str(), FILE_ATTRIBUTE_READONLY));
    panes->loadAndShow();
    showFolder("");
    // sub, custom, notes.txt, no-extension and tool.exe; desktop.ini lies inside custom and is no
    // row here.
    ASSERT_EQ(rowCountInControl(), 5);
    UpdateWindow(listWindow());
    for (int waited = 0; !peer().iconsSettled() && waited < 10000; waited += 10) {
        Sleep(10);
        pump();
    }
    // The loop above also ends when its time is up, so this tells a timeout apart from a wrong
    // icon below.
    ASSERT_TRUE(peer().iconsSettled());
    pump();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(list().rows().displayName(row));
        EXPECT_EQ(iconOf(row), framework::win32::shellIconOf(list().rows().itemId(row), false).index);
    }
    // Windows refuses to remove a directory that is marked read-only, so the mark comes off again
    // at the end.
    SetFileAttributesW(testsupport::widen(files.path("custom")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ListPane, OnlyRowsOnScreenAreWorkedOut)
{
    // The numbers run from 1000 to 1399, all four digits long, so order by name is order by number
    // and row 399 is the last.
    for (int i = 0; i < 400; ++i)
        files.write("f" + std::to_string(1000 + i) + ".txt");
    panes->loadAndShow();
    showFolder("");
    ASSERT_EQ(rowCountInControl(), 400);
    UpdateWindow(listWindow());
    const int page = static_cast<int>(SendMessageW(listWindow(), LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(peer().rowsWorkedOut(), 0);
    // The page count covers only rows that fit in full, so two more are allowed. With 14 rows to a
    // page, at most 16 of the 400 may have been worked out.
    EXPECT_LE(peer().rowsWorkedOut(), page + 2);

    SendMessageW(listWindow(), LVM_ENSUREVISIBLE, 399, FALSE);
    UpdateWindow(listWindow());
    // The counter runs on from the first paint, so the jump to the end may add one more screenful:
    // 32 in the same example, still far from 400.
    EXPECT_LE(peer().rowsWorkedOut(), 2 * (page + 2));
    EXPECT_NE(detailText(399, columnTitled("Type")), "");
}

TEST_F(ListPane, KeysDoWhatTheSharedCasesSay)
{
    int number = 0;
    for (const sharedcases::ListKeyCase &c : sharedcases::listKeyCases()) {
        SCOPED_TRACE(c.what);
        // The cases get folders of their own, case1/, case2/ and so on. As base is put before the
        // paths in build and idOf, the same tree and names serve again without meeting what an
        // earlier key renamed or opened.
        base = "case" + std::to_string(++number) + "/";
        build(sharedcases::kListKeyTree);
        panes = std::make_unique<Panes>();
        panes->loadAndShow();
        int propertiesShown = 0;
        // Holds a reference to this round's counter, so it is taken out again below before the
        // counter goes.
        framework::win32::setShellPropertiesHook([&](const shell::ItemIdList &) { ++propertiesShown; });
        list().setAutoNavigate(c.autoNavigate);
        showFolder(c.folder);
        const int start = rowNamed(c.current);
        ASSERT_GE(start, 0);
        clickRow(start);
        SetFocus(listWindow());
        pump();

        std::vector<int> held;
        if (c.shift.Alt)
            held.push_back(VK_MENU);
        pressWith(held, win32test::virtualKeyOf(c.key));
        ASSERT_TRUE(list().waitForRows(10000));
        pump();

        EXPECT_TRUE(isFolder(list().folder(), c.folderAfter));
        // An empty currentAfter means that the case makes no claim about the current row.
        if (!c.currentAfter.empty()) {
            ASSERT_GE(focusedRowInControl(), 0);
            EXPECT_EQ(focusedRowInControl(), rowNamed(c.currentAfter));
            EXPECT_EQ(selectedRowsInControl(), std::vector<int>{rowNamed(c.currentAfter)});
        }
        EXPECT_EQ(propertiesShown, c.propertiesShown ? 1 : 0);
        EXPECT_EQ(editor() != nullptr, c.renameStarted);
        // Cancelled, not finished, so the file keeps its name.
        if (editor())
            SendMessageW(listWindow(), LVM_CANCELEDITLABEL, 0, 0);
        framework::win32::setShellPropertiesHook(nullptr);
        panes.reset();
        pump();
    }
}

TEST_F(ListPane, AFolderOpenedInTheListIsSelectedInTheTree)
{
    build(sharedcases::kListKeyTree);
    panes->loadAndShow();
    tree().setPath(path("") + "\\");
    ASSERT_TRUE(list().waitForRows(10000));
    pump();

    // A double-click on the row: the control's own press, release and double-click.
    const int outer = rowNamed("outer");
    RECT row{};
    // LVM_GETITEMRECT reads from left which part of the row is wanted and then overwrites it with
    // the coordinate.
    row.left = LVIR_LABEL;
    SendMessageW(listWindow(), LVM_GETITEMRECT, static_cast<WPARAM>(outer), reinterpret_cast<LPARAM>(&row));
    const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
    // Posted rather than sent: the release is then already in the queue when the control, still
    // handling the press, looks for it. The button flag is set while the button is down and is 0
    // on release.
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostMessageW(listWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    pump();
    ASSERT_TRUE(list().waitForRows(10000));
    EXPECT_TRUE(isFolder(list().folder(), "outer"));
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "outer"));
    EXPECT_EQ(selectedInControl(), tree().Selected());

    // Enter on a folder row does the same.
    pump();
    clickRow(rowNamed("inner"));
    SetFocus(listWindow());
    win32test::pressKey(VK_RETURN);
    ASSERT_TRUE(list().waitForRows(10000));
    EXPECT_TRUE(isFolder(list().folder(), "outer/inner"));
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "outer/inner"));
    EXPECT_EQ(selectedInControl(), tree().Selected());
    // Walks from the parent of the selected node up to the top node, which is left out because it
    // has no item in the control.
    for (const ShellTreeNode *n = tree().Selected()->parent(); n != tree().nodes().top(); n = n->parent())
        EXPECT_TRUE(expandedInControl(n)) << tree().displayName(n);

    // Backspace goes back up, and the tree with it.
    pump();
    win32test::pressKey(VK_BACK);
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    EXPECT_TRUE(isFolder(list().folder(), "outer"));
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "outer"));
    EXPECT_EQ(focusedRowInControl(), rowNamed("inner"));
}

TEST_F(ListPane, ReadingAgainKeepsTheSelectionTheCurrentRowAndTheScrollPosition)
{
    for (int i = 0; i < 300; ++i)
        files.write("f" + std::to_string(1000 + i) + ".txt");
    // The shell's data for a file carries its times, to the two seconds: the change below must
    // move f1250's.
    files.setWriteTimeBack("f1250.txt", 60);
    panes->loadAndShow();
    showFolder("");
    const int first = rowNamed("f1010");
    const int current = rowNamed("f1250");
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(first), reinterpret_cast<LPARAM>(&state));
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(listWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&state));
    SendMessageW(listWindow(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(current), FALSE);
    const int top = static_cast<int>(SendMessageW(listWindow(), LVM_GETTOPINDEX, 0, 0));
    // If the list were still at its top, keeping the scroll position would prove nothing.
    ASSERT_GT(top, 0);

    // A new item comes first; a selected one changes (the shell's data for it with it).
    files.write("a-new.txt");
    files.write("f1250.txt", "more content");
    SetFocus(listWindow());
    win32test::pressKey(VK_F5);
    ASSERT_TRUE(list().waitForRows(10000));
    pump();

    EXPECT_EQ(rowCountInControl(), 301);
    std::vector<std::string> selected;
    // Names are compared, not indexes: the new first row moves f1010 from row 10 to 11 and f1250
    // from 250 to 251. The control gives selected rows from the top down, so the order is fixed.
    for (const int row : selectedRowsInControl())
        selected.push_back(cellText(row, 0));
    EXPECT_EQ(selected, (std::vector<std::string>{shownName("f1010.txt"), shownName("f1250.txt")}));
    EXPECT_EQ(focusedRowInControl(), rowNamed("f1250"));
    EXPECT_EQ(SendMessageW(listWindow(), LVM_GETTOPINDEX, 0, 0), top);
}

TEST_F(ListPane, ChangesOfRowsAreReportedAndSelectingAllIsOneChange)
{
    for (int i = 0; i < 50; ++i)
        files.write("f" + std::to_string(1000 + i) + ".txt");
    panes->loadAndShow();
    showFolder("");
    // Made after the folder is shown, so reports from loading are not among the recorded ones.
    Changes changes(list());

    clickRow(3);
    // Only asks that row 3 is among the reports, because clickRow first clears the state of the
    // whole list and that may be reported too.
    EXPECT_TRUE(changes.rows().count(3));
    for (const auto &change : changes.seen)
        EXPECT_EQ(change.second, TItemChange::ctState);

    SetFocus(listWindow());
    pump();
    changes.seen.clear();
    win32test::pressKey(VK_DOWN);
    EXPECT_TRUE(changes.rows().count(3)) << "the row left";
    EXPECT_TRUE(changes.rows().count(4)) << "the row reached";

    changes.seen.clear();
    pressWith({VK_CONTROL}, 'A');
    ASSERT_EQ(changes.seen.size(), 1u);
    EXPECT_EQ(changes.seen.front().first, -1) << "all rows at once: no item";
    EXPECT_EQ(selectedRowsInControl().size(), 50u);

    // A range the user extends by keys: the row it reaches is reported (the control also says
    // that every row may have changed as it drops the old selection).
    clickRow(10);
    changes.seen.clear();
    pressWith({VK_SHIFT}, VK_DOWN);
    EXPECT_TRUE(changes.rows().count(11) || changes.rows().count(-1)) << "reported alone, or with every row";
    // Row 10 is the fixed end of the range because clickRow also sets the selection mark there.
    EXPECT_EQ(selectedRowsInControl(), (std::vector<int>{10, 11}));
}

TEST_F(ListPane, RenamingInPlaceGivesTheItemItsNewNameOrShowsWhyNot)
{
    build({"one.txt", "two.txt"});
    panes->loadAndShow();
    showFolder("");
    const std::string shown = shownName("one.txt");
    // With "one.txt" shown this is ".txt"; with "one" it is empty. Typing "three" plus this gives
    // three.txt on disk under either setting.
    const std::string extension = shown.substr(std::string("one").size()); // "" where the shell hides it
    clickRow(rowNamed("one"));
    SetFocus(listWindow());
    win32test::pressKey(VK_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(win32test::textOf(editor()), shown);
    finishEditing("three" + extension);
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    EXPECT_TRUE(files.exists("three.txt"));
    EXPECT_FALSE(files.exists("one.txt"));
    EXPECT_EQ(rowNamed("three"), focusedRowInControl()) << "the renamed row stays the current one";
    EXPECT_EQ(selectedRowsInControl(), std::vector<int>{rowNamed("three")});

    win32test::ErrorBoxes boxes;
    clickRow(rowNamed("two"));
    SetFocus(listWindow());
    win32test::pressKey(VK_F2);
    ASSERT_NE(editor(), nullptr);
    // A colon is not allowed in a Windows file name, so the rename is refused.
    finishEditing("bad:name");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The system's own words for the refusal.
    EXPECT_EQ(boxes.boxes.front().second.rfind(systemMessage(ERROR_INVALID_NAME), 0), 0u) << boxes.boxes.front().second;
    EXPECT_TRUE(files.exists("two.txt"));
}

TEST_F(ListPane, ItemsThatTakeNoNameAreNotEdited)
{
    LPITEMIDLIST drives = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
    const shell::ItemIdList computer = shell::ItemIdList::fromRaw(drives);
    CoTaskMemFree(drives);
    panes->loadAndShow();
    list().setFolder(computer);
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    ASSERT_GT(rowCountInControl(), 0);
    // The list view opens no label edit without the focus, so without this line the 0 below would
    // say nothing about the drive.
    SetFocus(listWindow());
    EXPECT_EQ(SendMessageW(listWindow(), LVM_EDITLABELW, 0, 0), 0) << "a drive keeps its name here";
}

TEST_F(ListPane, TheContextMenuIsTheSelectedRowsAndItsRenameEditsInPlace)
{
    build({"one.txt", "two.txt"});
    panes->loadAndShow();
    showFolder("");
    int shown = 0;
    // Stands in for the user's pick: the returned id is the chosen command and 0 is none. The
    // command is found by its verb, as its caption depends on the system's language.
    setCommandMenuChooser([&](const CommandMenuChoice &choice) -> unsigned {
        ++shown;
        for (const auto &command : choice.entries) {
            if (command.verb == "rename")
                return command.id;
        }
        return 0;
    });
    const auto menuFromKeyboard = [&] {
        // A position of -1, -1 is how Windows marks a context menu asked for by keyboard, which
        // has no mouse point.
        SendMessageW(listWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(listWindow()), MAKELPARAM(-1, -1));
        pump();
    };
    menuFromKeyboard();
    EXPECT_EQ(shown, 0) << "nothing selected: no menu";

    clickRow(rowNamed("two"));
    menuFromKeyboard();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(win32test::textOf(editor()), shownName("two.txt"));
    SendMessageW(listWindow(), LVM_CANCELEDITLABEL, 0, 0);
    setCommandMenuChooser(nullptr);
}

// The window's change handler runs the message pump. Input that waits in the queue behind a
// click or a key must still reach the control after it has handled that click or key, not in the
// middle of it: a quick right-click's release, the Enter typed right after Down.
class ListPaneWithPumpingHandler : public ListPane
{
protected:
    void SetUp() override
    {
        ListPane::SetUp();
        // Pumping here sends queued input through the window procedure while the change is still
        // being reported, which is the nesting these tests are about.
        list().OnChange = [this](framework::TObject *, framework::TListItem *, TItemChange) {
            ++reports;
            framework::Application()->ProcessMessages();
        };
    }
    POINT pointOfRow(int row) const
    {
        RECT label{};
        label.left = LVIR_LABEL;
        SendMessageW(listWindow(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
        return {label.left + 4, (label.top + label.bottom) / 2};
    }
    // Press and release back to back, as a touchpad's tap or xdotool sends them: the release is
    // in the queue while the control handles the press.
    void quickRightClick(POINT at) const
    {
        PostMessageW(listWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(listWindow(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        pump();
    }
    int reports = 0;
};

TEST_F(ListPaneWithPumpingHandler, AQuickRightClickGivesTheMenuOfTheClickedRowAndTheControlItsRelease)
{
    build({"report 1.txt", "report 2.txt", "report 3.txt"});
    panes->loadAndShow();
    showFolder("");
    SetFocus(listWindow());
    clickRow(rowNamed("report 1"));
    std::vector<std::vector<std::string>> menus; // the selected rows while each menu is up
    setCommandMenuChooser([&](const CommandMenuChoice &choice) -> unsigned {
        std::vector<std::string> selected;
        for (const int row : selectedRowsInControl())
            selected.push_back(cellText(row, 0));
        menus.push_back(selected);
        for (const auto &command : choice.entries) {
            if (command.verb == "rename")
                return command.id;
        }
        return 0;
    });
    // Loading and the first clickRow have been counted as well; from here on only the
    // right-click's own reports count.
    reports = 0;

    quickRightClick(pointOfRow(rowNamed("report 3")));
    ASSERT_EQ(menus.size(), 1u) << "one menu for one click";
    // The menu finds report 3 selected, not report 1 from before, so the press had taken effect by
    // the time the menu came up.
    EXPECT_EQ(menus[0], std::vector<std::string>{shownName("report 3.txt")});
    ASSERT_NE(editor(), nullptr) << "its rename edits the clicked row";
    EXPECT_EQ(win32test::textOf(editor()), shownName("report 3.txt"));
    // Had the handler's pump taken the release away from the control, its mouse capture would
    // still be held.
    EXPECT_EQ(GetCapture(), nullptr) << "the control's mouse loop had its release";
    EXPECT_GT(reports, 0) << "the change was reported, after the click";
    SendMessageW(listWindow(), LVM_CANCELEDITLABEL, 0, 0);
    pump();

    // On a row of a selection of several, the menu is for all of them.
    SetFocus(listWindow());
    pressWith({VK_CONTROL}, 'A');
    quickRightClick(pointOfRow(rowNamed("report 2")));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1].size(), 3u);
    setCommandMenuChooser(nullptr);
}

TEST_F(ListPaneWithPumpingHandler, DownThenEnterTypedTogetherOpensTheNextRow)
{
    build({"first/", "second/", "second/inner.txt"});
    panes->loadAndShow();
    showFolder("");
    SetFocus(listWindow());
    clickRow(rowNamed("first"));
    const HWND target = win32test::keyboardTarget();
    // Both keys are queued before the pump starts, so Enter is already waiting while the control
    // handles Down. Handled too early, it would meet "first" as the current row; that folder is
    // empty, so the row count in the message helps to tell the two apart.
    for (const UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_RETURN)}) {
        PostMessageW(target, WM_KEYDOWN, key, win32test::keyData(key, false));
        PostMessageW(target, WM_KEYUP, key, win32test::keyData(key, true));
    }
    pump();
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    EXPECT_TRUE(isFolder(list().folder(), "second")) << "shows " << rowCountInControl() << " rows";
}

TEST_F(ListPane, WhileAFolderIsReadTheListShowsTheBusyPointer)
{
    build({"slow/"});
    panes->loadAndShow();
    std::mutex gate;
    std::unique_lock held(gate);
    list().rows().setReader([&](const shell::ItemIdList &folder) {
        std::lock_guard wait(gate);
        return shell::readSortedFolder(folder);
    });
    list().setFolder(idOf("slow"));
    ASSERT_TRUE(list().isReading());
    // Sent by hand, since the real pointer may be anywhere. The low word is the hit-test code and
    // the high word the mouse message that caused it.
    SendMessageW(listWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(listWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // System cursors are shared, so loading one again gives the same handle and the two can be
    // compared.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_APPSTARTING));
    held.unlock();
    ASSERT_TRUE(list().waitForRows(10000));
    pump();
    SendMessageW(listWindow(), WM_SETCURSOR, reinterpret_cast<WPARAM>(listWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_APPSTARTING));
}
