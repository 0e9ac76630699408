// The real vireldo.exe while another program (this test, with Win32 calls) changes the folder it
// shows: the rows with their sizes and dates, the tree's nodes and expand buttons, a selected file
// renamed, the shown folder renamed, deleted or with a folder above renamed; and F5.
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Changes go through the Wine server, which the tests running beside this one keep busy.
constexpr int kWaitMs = 20000;
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

std::wstring path(const std::wstring &folder, const std::wstring &name)
{
    return folder + L"\\" + name;
}

void writeFile(const std::wstring &file, std::size_t bytes, bool append = false)
{
    const HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    if (append)
        SetFilePointer(h, 0, nullptr, FILE_END);
    const std::string data(bytes, 'x');
    DWORD written = 0;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(h);
}

void setDate2001(const std::wstring &file)
{
    const HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SYSTEMTIME when{2001, 2, 0, 3, 12, 0, 0, 0};
    FILETIME time{};
    SystemTimeToFileTime(&when, &time);
    SetFileTime(h, nullptr, nullptr, &time);
    CloseHandle(h);
}

bool removeTree(const std::wstring &folder)
{
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(path(folder, L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path(folder, name));
            else
                DeleteFileW(path(folder, name).c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return RemoveDirectoryW(folder.c_str());
}

// A folder of the test's inside Documents, opened in the list by a double-click as a user does.
class WatchedFolder
{
public:
    explicit WatchedFolder(RealProgram &test)
        : test_(test)
        , content_(documents())
        , root_(wide(content_.root().c_str()))
    {
    }

    static std::string documents()
    {
        wchar_t folder[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder);
        return testsupport::narrow(folder);
    }

    const testsupport::WinTempFolder &content() const { return content_; }
    const std::wstring &root() const { return root_; }

    // Chooses CSIDL_PERSONAL and opens the test's folder; the tree's caret chain then ends with it.
    ::testing::AssertionResult open(RunningProgram &program, const ProgramControls &controls)
    {
        controls.typeIntoSelector(L"CSIDL_PE");
        if (!controls.valueLabelReads(L"$05 / 5"))
            return ::testing::AssertionFailure() << "CSIDL_PERSONAL is not chosen";
        const std::wstring name = leafOf(content_.root());
        std::vector<std::wstring> rows;
        if (!RunningProgram::waitFor([&] {
                rows = e2e::listRows(program, controls.list);
                return std::find(rows.begin(), rows.end(), name) != rows.end();
            }, kWaitMs))
            return ::testing::AssertionFailure() << "the list does not show the test's folder";
        const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
        if (!doubleClickRow(program, controls.list, row))
            return ::testing::AssertionFailure() << "no row to click";
        if (!RunningProgram::waitFor([&] {
                const std::vector<std::wstring> chain = e2e::treeCaretChain(program, controls.tree);
                return !chain.empty() && chain.back() == name;
            }, kWaitMs))
            return ::testing::AssertionFailure() << "the tree does not follow into the test's folder";
        return ::testing::AssertionSuccess();
    }

    static bool doubleClickRow(RunningProgram &program, HWND list, int row)
    {
        e2e::send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        const RECT label = e2e::listLabelRect(program, list, row);
        if (label.left >= label.right)
            return false;
        SetForegroundWindow(program.window());
        e2e::doubleClickAt(list, {label.left + 4, (label.top + label.bottom) / 2});
        return true;
    }
    static bool clickRow(RunningProgram &program, HWND list, int row)
    {
        const RECT label = e2e::listLabelRect(program, list, row);
        if (label.left >= label.right)
            return false;
        SetForegroundWindow(program.window());
        e2e::clickAt(list, {label.left + 4, (label.top + label.bottom) / 2});
        return true;
    }

private:
    RealProgram &test_;
    testsupport::WinTempFolder content_;
    std::wstring root_;
};

int rowOf(const std::vector<std::wstring> &rows, const std::wstring &name)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == name || rows[i] == name.substr(0, name.find(L'.')))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

VIRELDO_SCENARIO(another_program_changes_the_shown_folder)
{
    WatchedFolder shown(*this);
    shown.content().mkdir("Albums");
    shown.content().write("song.ogg", "0123456789");
    ASSERT_TRUE(shown.open(*program, *controls));
    const HWND list = controls->list;
    const HWND tree = controls->tree;
    std::vector<std::wstring> rows;
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(rows = e2e::listRows(*program, list), {L"Albums", L"song.ogg"}); }, kWaitMs));
    const std::wstring sizeBefore = e2e::listCellText(*program, list, rowOf(rows, L"song.ogg"), kSizeColumn);

    // Made: a file and a folder.
    writeFile(path(shown.root(), L"new.txt"), 3);
    ASSERT_TRUE(CreateDirectoryW(path(shown.root(), L"Live").c_str(), nullptr));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(rows = e2e::listRows(*program, list), {L"Albums", L"Live", L"new.txt", L"song.ogg"});
    }, kWaitMs)) << rows.size() << " rows";

    // Written and touched: the rows show the size and date on the disk.
    writeFile(path(shown.root(), L"song.ogg"), 5000, true);
    std::wstring size;
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        size = e2e::listCellText(*program, list, rowOf(rows, L"song.ogg"), kSizeColumn);
        return !size.empty() && size != sizeBefore;
    }, kWaitMs)) << "the size stays " << testsupport::narrow(size);
    setDate2001(path(shown.root(), L"new.txt"));
    std::wstring date;
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        date = e2e::listCellText(*program, list, rowOf(rows, L"new.txt"), kDateColumn);
        return date.find(L"2001") != std::wstring::npos;
    }, kWaitMs)) << "the date reads " << testsupport::narrow(date);

    // Renamed while selected: it stays selected under its new name.
    rows = e2e::listRows(*program, list);
    ASSERT_TRUE(WatchedFolder::clickRow(*program, list, rowOf(rows, L"new.txt")));
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        return e2e::listSelectedRows(list) == std::vector<int>{rowOf(e2e::listRows(*program, list), L"new.txt")};
    }, kWaitMs));
    ASSERT_TRUE(MoveFileW(path(shown.root(), L"new.txt").c_str(), path(shown.root(), L"renamed.txt").c_str()));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        return rowOf(rows, L"renamed.txt") >= 0 && e2e::listSelectedRows(list) == std::vector<int>{rowOf(rows, L"renamed.txt")};
    }, kWaitMs)) << "the renamed row is not the selected one";

    // The tree: the node's button and children follow its sub-folders.
    ASSERT_TRUE(MoveFileW(path(shown.root(), L"Albums").c_str(), path(shown.root(), L"Records").c_str()));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return removeTree(path(shown.root(), L"Live")); }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(e2e::listRows(*program, list), {L"Records", L"renamed.txt", L"song.ogg"});
    }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretHasButton(*program, tree); }, kWaitMs));
    e2e::postKey(tree, VK_RIGHT); // opens the node
    std::vector<std::wstring> children;
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return (children = e2e::treeCaretChildren(*program, tree)) == std::vector<std::wstring>{L"Records"};
    }, kWaitMs)) << children.size() << " children";
    ASSERT_TRUE(RunningProgram::waitFor([&] { return removeTree(path(shown.root(), L"Records")); }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChildren(*program, tree).empty(); }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !e2e::treeCaretHasButton(*program, tree); }, kWaitMs))
        << "the node keeps its expand button without sub-folders";
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO(new_subfolder_of_shown_never_expanded_node)
{
    WatchedFolder shown(*this);
    ASSERT_TRUE(shown.open(*program, *controls));
    const HWND list = controls->list;
    const HWND tree = controls->tree;
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !e2e::treeCaretHasButton(*program, tree); }, kWaitMs))
        << "an empty folder's node has no expand button";
    ASSERT_TRUE(CreateDirectoryW(path(shown.root(), L"holiday").c_str(), nullptr));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"holiday"}); }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretHasButton(*program, tree); }, kWaitMs))
        << "the node gets an expand button";
    e2e::postKey(tree, VK_RIGHT); // opens the node
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return e2e::treeCaretChildren(*program, tree) == std::vector<std::wstring>{L"holiday"};
    }, kWaitMs));
    // Opened from the list, the new folder's node is the caret.
    ASSERT_TRUE(WatchedFolder::doubleClickRow(*program, list, 0));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        const std::vector<std::wstring> chain = e2e::treeCaretChain(*program, tree);
        return !chain.empty() && chain.back() == L"holiday";
    }, kWaitMs));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO(shown_folder_renamed_deleted_or_ancestor_renamed)
{
    WatchedFolder shown(*this);
    shown.content().mkdir("Clips\\Old");
    ASSERT_TRUE(shown.open(*program, *controls));
    const HWND list = controls->list;
    const HWND tree = controls->tree;
    const std::wstring rootName = leafOf(shown.content().root());
    const auto caretIs = [&](std::vector<std::wstring> tail) {
        const std::vector<std::wstring> chain = e2e::treeCaretChain(*program, tree);
        return chain.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), chain.rbegin());
    };
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"Clips"}); }, kWaitMs));
    ASSERT_TRUE(WatchedFolder::doubleClickRow(*program, list, 0));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return caretIs({rootName, L"Clips"}); }, kWaitMs));

    // Renamed in its parent: followed to the new name; the watch goes on there.
    ASSERT_TRUE(MoveFileW(path(shown.root(), L"Clips").c_str(), path(shown.root(), L"Clips2").c_str()));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return caretIs({rootName, L"Clips2"}); }, kWaitMs)) << "the tree follows the rename";
    EXPECT_TRUE(rowsAre(e2e::listRows(*program, list), {L"Old"}));
    writeFile(path(shown.root(), L"Clips2\\after-rename.txt"), 1);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"Old", L"after-rename.txt"}); }, kWaitMs));

    // A folder above renamed: followed too.
    ASSERT_TRUE(WatchedFolder::doubleClickRow(*program, list, 0));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return caretIs({L"Clips2", L"Old"}); }, kWaitMs));
    ASSERT_TRUE(MoveFileW(path(shown.root(), L"Clips2").c_str(), path(shown.root(), L"Films").c_str()));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return caretIs({rootName, L"Films", L"Old"}); }, kWaitMs))
        << "the tree shows the folder above under its new name";
    writeFile(path(shown.root(), L"Films\\Old\\inside.txt"), 1);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"inside.txt"}); }, kWaitMs))
        << "the watch follows";

    // Deleted: a folder that a program holds open (the watch does) stays until the last handle to
    // it closes (RemoveDirectoryW succeeds, the folder is still there under Wine), so here the panes
    // stay on it; its items going still shows. Moved out of sight (as into the recycle bin), it is
    // gone from where it stood: the panes show the nearest folder above, where the watch goes on.
    ASSERT_TRUE(DeleteFileW(path(shown.root(), L"Films\\Old\\inside.txt").c_str()));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::listRows(*program, list).empty(); }, kWaitMs));
    ASSERT_TRUE(CreateDirectoryW(path(shown.root(), L"Away").c_str(), nullptr));
    ASSERT_TRUE(MoveFileW(path(shown.root(), L"Films\\Old").c_str(), path(shown.root(), L"Away\\Old").c_str()));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return caretIs({rootName, L"Films"}); }, kWaitMs));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"after-rename.txt"}); }, kWaitMs));
    writeFile(path(shown.root(), L"Films\\last.txt"), 1);
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(e2e::listRows(*program, list), {L"after-rename.txt", L"last.txt"});
    }, kWaitMs));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO(f5_reads_the_folder_again)
{
    // Written through a hard link in another folder: the shown folder's watch hears nothing of it.
    WatchedFolder shown(*this);
    shown.content().mkdir("shown");
    shown.content().mkdir("elsewhere");
    shown.content().write("shown\\data.bin", "1");
    ASSERT_TRUE(CreateHardLinkW(path(shown.root(), L"elsewhere\\data.bin").c_str(),
                                path(shown.root(), L"shown\\data.bin").c_str(), nullptr));
    ASSERT_TRUE(shown.open(*program, *controls));
    const HWND list = controls->list;
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"elsewhere", L"shown"}); }, kWaitMs));
    ASSERT_TRUE(WatchedFolder::doubleClickRow(*program, list, 1));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"data.bin"}); }, kWaitMs));
    ASSERT_TRUE(WatchedFolder::clickRow(*program, list, 0));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::listSelectedRows(list) == std::vector<int>{0}; }, kWaitMs));
    const std::wstring before = e2e::listCellText(*program, list, 0, kSizeColumn);

    writeFile(path(shown.root(), L"elsewhere\\data.bin"), 6000, true);
    Sleep(1000); // nothing to wait for: the list cannot know
    EXPECT_EQ(e2e::listCellText(*program, list, 0, kSizeColumn), before);
    e2e::postKey(list, VK_F5);
    std::wstring after;
    EXPECT_TRUE(RunningProgram::waitFor([&] { return (after = e2e::listCellText(*program, list, 0, kSizeColumn)) != before; }, kWaitMs))
        << "F5 shows the size on the disk: " << testsupport::narrow(after);
    EXPECT_EQ(e2e::listSelectedRows(list), std::vector<int>{0}) << "F5 keeps the selected row";
    EXPECT_EQ(program->closeAndWait(), 0);
}
