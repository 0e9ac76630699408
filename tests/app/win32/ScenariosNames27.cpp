// Names that would read as something else, in the real vireldo.exe from another process: a file
// and a folder whose names hold a right-to-left override show it as "<U+202E>" in the path box,
// the list and the tree, and a rename in either pane that keeps the escape keeps the character on
// disk; and a folder that cannot be read says why in the list.
#include "ExpectedPathBox.h"
#include "RealProgram.h"
#include "ScenarioTable.h"
#include "SystemMessage.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// UTF-8 of U+202E, RIGHT-TO-LEFT OVERRIDE: "invoice" RLO "fdp.exe" reads "invoiceexe.pdf".
#define RLO "\xE2\x80\xAE"

std::wstring withEscapes(std::wstring text)
{
    for (std::size_t at = 0; (at = text.find(L'\x202E', at)) != std::wstring::npos;)
        text.replace(at, 1, L"<U+202E>");
    return text;
}

// The user's Documents (CSIDL_PERSONAL) in another folder while it lives, as the user's shell
// folders in the registry say; the value there before comes back after.
class DocumentsMoved
{
public:
    explicit DocumentsMoved(const std::wstring &folder)
    {
        DWORD size = sizeof before_;
        had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"Personal", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                            &type_, before_, &size)
               == ERROR_SUCCESS;
        moved_ = RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", REG_EXPAND_SZ, folder.c_str(),
                                 static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)))
                 == ERROR_SUCCESS;
    }
    ~DocumentsMoved()
    {
        if (!moved_)
            return;
        if (had_)
            RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", type_, before_,
                            static_cast<DWORD>((wcslen(before_) + 1) * sizeof(wchar_t)));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal");
    }
    DocumentsMoved(const DocumentsMoved &) = delete;
    DocumentsMoved &operator=(const DocumentsMoved &) = delete;

    bool moved() const { return moved_; }

private:
    static constexpr const wchar_t *kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    bool had_ = false;
    bool moved_ = false;
    DWORD type_ = REG_EXPAND_SZ;
    wchar_t before_[MAX_PATH * 2] = {};
};

} // namespace

VIRELDO_SCENARIO(bidi_names_show_their_controls)
{
    const HWND list = controls->list;
    const HWND tree = controls->tree;
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    // Documents moves into a folder whose name holds the override, so that the path box shows one.
    testsupport::WinTempFolder outer(testsupport::narrow(documents));
    outer.mkdir("Docs" RLO "box");
    const DocumentsMoved moved(testsupport::widen(outer.path("Docs" RLO "box")));
    ASSERT_TRUE(moved.moved());
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    ASSERT_EQ(testsupport::narrow(documents), outer.path("Docs" RLO "box"));
    testsupport::WinTempFolder content(testsupport::narrow(documents));
    content.mkdir("in" RLO "side");
    content.write("invoice" RLO "fdp.exe", "MZ");
    const std::wstring contentName = leafOf(content.root());

    // Into the folder as a user gets there: the selector, then a double-click on its row.
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    const std::wstring path = apptest::expectedPathBoxText(CSIDL_PERSONAL);
    ASSERT_NE(path.find(L'\x202E'), std::wstring::npos) << "the program's Documents hold the override too";
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::textOf(pathBox) == withEscapes(path); }))
        << "the path box: " << testsupport::narrow(e2e::textOf(pathBox));
    std::vector<std::wstring> rows;
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        return std::find(rows.begin(), rows.end(), contentName) != rows.end();
    }));
    const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), contentName) - rows.begin());
    e2e::doubleClickRow(*program, list, row);
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(rows = e2e::listRows(*program, list), {L"in<U+202E>side", L"invoice<U+202E>fdp.exe"});
    })) << "the list's rows: " << testsupport::narrow(rows.empty() ? L"" : rows.back());

    // F2 on the file's row opens its shown name; a new name that keeps the escape keeps the
    // override on disk, and the row shows it the same way.
    const auto fileRow = static_cast<int>(std::find_if(rows.begin(), rows.end(), [](const std::wstring &row) {
                                              return row.rfind(L"invoice", 0) == 0;
                                          })
                                          - rows.begin());
    ASSERT_LT(fileRow, static_cast<int>(rows.size()));
    const std::wstring shownFile = rows[static_cast<std::size_t>(fileRow)];
    const bool extensionShown = shownFile == L"invoice<U+202E>fdp.exe";
    const RECT label = e2e::listLabelRect(*program, list, fileRow);
    SetForegroundWindow(program->window());
    e2e::clickAt(list, {label.left + 4, (label.top + label.bottom) / 2});
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        return e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == fileRow;
    }));
    e2e::postKey(list, VK_F2);
    HWND rowEditor = nullptr;
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        return (rowEditor = reinterpret_cast<HWND>(e2e::send(list, LVM_GETEDITCONTROL))) != nullptr;
    }));
    EXPECT_EQ(e2e::textOf(rowEditor), shownFile);
    const std::wstring renamedFile = extensionShown ? L"invoice<U+202E>fdp2.exe" : L"invoice<U+202E>fdp2";
    e2e::send(rowEditor, EM_SETSEL, 0, -1);
    e2e::postCharacters(rowEditor, renamedFile);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::textOf(rowEditor) == renamedFile; }));
    e2e::postKey(rowEditor, VK_RETURN);
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return content.exists("invoice" RLO "fdp2.exe") && !content.exists("invoice" RLO "fdp.exe");
    }));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(rows = e2e::listRows(*program, list), {L"in<U+202E>side", L"invoice<U+202E>fdp2.exe"});
    })) << "the list's rows: " << testsupport::narrow(rows.empty() ? L"" : rows.back());

    // The tree's caret is on the folder the list shows: open it and go down to the disguised one.
    std::vector<std::wstring> chain = e2e::treeCaretChain(*program, tree);
    ASSERT_FALSE(chain.empty());
    ASSERT_EQ(chain.back(), contentName);
    e2e::postKey(tree, VK_RIGHT);
    e2e::postKey(tree, VK_DOWN);
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        chain = e2e::treeCaretChain(*program, tree);
        return !chain.empty() && chain.back() == L"in<U+202E>side";
    })) << "the tree's node: " << testsupport::narrow(chain.empty() ? L"" : chain.back());

    // F2 opens the shown name; the escape left in the new name is the override again on disk.
    e2e::postKey(tree, VK_F2);
    HWND editor = nullptr;
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        return (editor = reinterpret_cast<HWND>(e2e::send(tree, TVM_GETEDITCONTROL))) != nullptr;
    }));
    EXPECT_EQ(e2e::textOf(editor), L"in<U+202E>side");
    e2e::send(editor, EM_SETSEL, 0, -1);
    e2e::postCharacters(editor, L"out<U+202E>side");
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::textOf(editor) == L"out<U+202E>side"; }));
    e2e::postKey(editor, VK_RETURN);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return content.exists("out" RLO "side") && !content.exists("in" RLO "side"); }));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        chain = e2e::treeCaretChain(*program, tree);
        return !chain.empty() && chain.back() == L"out<U+202E>side";
    }));
    EXPECT_EQ(program->closeAndWait(), 0);
}

// A folder shown in the list goes away; F5 reads it again, and the list says in one line, in the
// system's words, that it cannot be read, where it would show its rows.
VIRELDO_SCENARIO(unreadable_folder_says_why)
{
    const HWND list = controls->list;
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    testsupport::WinTempFolder content(testsupport::narrow(documents));
    content.mkdir("Doomed");
    const std::wstring contentName = leafOf(content.root());
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    const auto openRow = [&](const std::wstring &name, const std::vector<std::wstring> &then) {
        std::vector<std::wstring> rows;
        if (!RunningProgram::waitFor([&] {
                rows = e2e::listRows(*program, list);
                return std::find(rows.begin(), rows.end(), name) != rows.end();
            }))
            return false;
        const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
        e2e::doubleClickRow(*program, list, row);
        return RunningProgram::waitFor([&] { return e2e::listRows(*program, list) == then; });
    };
    ASSERT_TRUE(openRow(contentName, {L"Doomed"}));
    ASSERT_TRUE(openRow(L"Doomed", {}));
    const auto note = [&] {
        const HWND found = FindWindowExW(list, nullptr, L"Static", nullptr);
        return found && IsWindowVisible(found) ? e2e::textOf(found) : std::wstring();
    };
    EXPECT_EQ(note(), L"") << "a folder that is read and empty says nothing";

    // Moved away rather than removed: the program's watch holds the folder open, and a folder
    // held open is only marked for removal.
    ASSERT_TRUE(MoveFileW(testsupport::widen(content.path("Doomed")).c_str(), testsupport::widen(content.path("Moved")).c_str()));
    e2e::postKey(list, VK_F5);
    std::wstring shown;
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !(shown = note()).empty(); }));
    const std::wstring prefix = L"This folder cannot be read: ";
    EXPECT_EQ(shown.substr(0, prefix.size()), prefix) << testsupport::narrow(shown);
    EXPECT_EQ(testsupport::narrow(shown.substr(std::min(prefix.size(), shown.size()))), systemMessage(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(e2e::listRows(*program, list).empty());

    // Back up and into a folder that reads: the line goes.
    e2e::postKey(list, VK_BACK);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::listRows(*program, list) == std::vector<std::wstring>{L"Moved"}; }));
    EXPECT_EQ(note(), L"");
    EXPECT_EQ(program->closeAndWait(), 0);
}
