// The shell's own names and words in the real vireldo.exe, from another process: the desktop's
// children by their display names, renames with F2 in both panes, a refused rename in the
// system's message, the virtual folders that end with an empty path box, and a file that no
// program is registered for.
#include "ExpectedPathBox.h"
#include "RealProgram.h"
#include "ScenarioTable.h"
#include "SystemMessage.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the shell itself calls each child of the desktop (SHGDN_NORMAL), folders only or all.
std::vector<std::wstring> desktopChildNames(bool foldersOnly)
{
    std::vector<std::wstring> names;
    IShellFolder *desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return names;
    IEnumIDList *items = nullptr;
    SHCONTF flags = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;
    if (!foldersOnly)
        flags |= SHCONTF_NONFOLDERS;
    if (desktop->EnumObjects(nullptr, flags, &items) == S_OK && items) {
        LPITEMIDLIST child = nullptr;
        ULONG fetched = 0;
        while (items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
            STRRET name;
            wchar_t *text = nullptr;
            if (SUCCEEDED(desktop->GetDisplayNameOf(child, SHGDN_NORMAL, &name))
                && SUCCEEDED(StrRetToStrW(&name, child, &text))) {
                names.push_back(text);
                CoTaskMemFree(text);
            }
            CoTaskMemFree(child);
        }
        items->Release();
    }
    desktop->Release();
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> sorted(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

bool anyParsingName(const std::vector<std::wstring> &labels)
{
    return std::any_of(labels.begin(), labels.end(), [](const std::wstring &label) { return label.rfind(L"::", 0) == 0; });
}

// What the error box shows for a message: the message, with a full stop behind one that ends
// in a letter, a digit or a colon.
std::wstring boxText(const std::string &message)
{
    std::wstring text = wide(message.c_str());
    if (!text.empty() && text.back() > L'.')
        text.push_back(L'.');
    return text;
}

// The tests' own folder inside Documents, opened in the list through a double-click on its row,
// as a user gets there.
class NamesInTheFolder : public RealProgram
{
protected:
    void SetUp() override
    {
        RealProgram::SetUp();
        if (HasFatalFailure())
            return;
        list = controls->list;
        tree = controls->tree;
        wchar_t documents[MAX_PATH] = {};
        ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
        content = std::make_unique<testsupport::WinTempFolder>(testsupport::narrow(documents));
        content->write("a.txt", "A");
        content->write("c.txt", "C");
        content->write("data.vireldo-no-such-type", "D");
        content->mkdir("Sub");
        const std::wstring contentName = leafOf(content->root());
        typeIntoSelector(L"CSIDL_PE");
        ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
        std::vector<std::wstring> rows;
        ASSERT_TRUE(RunningProgram::waitFor([&] {
            rows = e2e::listRows(*program, list);
            return std::find(rows.begin(), rows.end(), contentName) != rows.end();
        }));
        const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), contentName) - rows.begin());
        e2e::doubleClickRow(*program, list, row);
        ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), kNames); }));
    }

    int rowOf(const std::wstring &name) const
    {
        const std::vector<std::wstring> rows = e2e::listRows(*program, list);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == name || rows[i] == name.substr(0, name.find(L'.')))
                return static_cast<int>(i);
        }
        return -1;
    }

    // The row as the list shows it: with or without its extension, as the shell is set.
    std::wstring shownName(const std::wstring &name) const
    {
        const int row = rowOf(name);
        return row < 0 ? std::wstring() : e2e::listRows(*program, list)[static_cast<std::size_t>(row)];
    }

    bool selectRow(const std::wstring &name)
    {
        const int row = rowOf(name);
        if (row < 0)
            return false;
        // A click on the selected row would open its name for editing a moment later.
        if (e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row)
            return true;
        const RECT label = e2e::listLabelRect(*program, list, row);
        SetForegroundWindow(program->window());
        e2e::clickAt(list, {label.left + 4, (label.top + label.bottom) / 2});
        return RunningProgram::waitFor([&] {
            return e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row;
        });
    }

    // Types a new name into the pane's editor that F2 opened, over its whole text, and Enter.
    static bool typeName(HWND editor, const std::wstring &name)
    {
        if (!editor)
            return false;
        e2e::send(editor, EM_SETSEL, 0, -1);
        e2e::postCharacters(editor, name);
        if (!RunningProgram::waitFor([&] { return e2e::textOf(editor) == name; }))
            return false;
        e2e::postKey(editor, VK_RETURN);
        return RunningProgram::waitFor([&] { return !IsWindow(editor); });
    }

    HWND listEditor() const
    {
        HWND editor = nullptr;
        RunningProgram::waitFor([&] { return (editor = reinterpret_cast<HWND>(e2e::send(list, LVM_GETEDITCONTROL))) != nullptr; });
        return editor;
    }

    HWND treeEditor() const
    {
        HWND editor = nullptr;
        RunningProgram::waitFor([&] { return (editor = reinterpret_cast<HWND>(e2e::send(tree, TVM_GETEDITCONTROL))) != nullptr; });
        return editor;
    }

    // The error box's message, after which the box is dismissed; empty when none came.
    std::wstring errorBoxMessage()
    {
        const HWND box = program->topLevel(L"#32770", 10000);
        if (!box)
            return {};
        const std::wstring message = e2e::textOf(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        RunningProgram::waitFor([&] { return !IsWindow(box); });
        return message;
    }

    const std::vector<std::wstring> kNames = {L"Sub", L"a.txt", L"c.txt", L"data.vireldo-no-such-type"};
    std::unique_ptr<testsupport::WinTempFolder> content;
    HWND list = nullptr;
    HWND tree = nullptr;
};

} // namespace

// The tree's root is the desktop; its children, and the list's rows once the root is chosen,
// carry what the shell calls them, never the names they parse by ("::{GUID}").
VIRELDO_SCENARIO(desktop_children_by_display_names)
{
    const HWND list = controls->list;
    const HWND tree = controls->tree;
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    ASSERT_TRUE(IsWindowVisible(browsingArea));

    std::vector<std::wstring> nodes;
    const std::vector<std::wstring> folders = desktopChildNames(true);
    ASSERT_FALSE(folders.empty());
    EXPECT_TRUE(RunningProgram::waitFor([&] { return sorted(nodes = e2e::treeRootChildren(*program, tree)) == folders; }))
        << "the desktop's nodes: " << nodes.size() << ", the shell's folders: " << folders.size();
    EXPECT_FALSE(anyParsingName(nodes));

    // The tree keeps its selected node on the first line, the root out of sight: Home goes there.
    SetForegroundWindow(program->window());
    e2e::postKey(tree, VK_HOME);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChain(*program, tree).size() == 1; }));
    std::vector<std::wstring> rows;
    const std::vector<std::wstring> items = desktopChildNames(false);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return sorted(rows = e2e::listRows(*program, list)) == items; }))
        << "the list's rows: " << rows.size() << ", the shell's items: " << items.size();
    EXPECT_FALSE(anyParsingName(rows));
    for (const std::wstring &row : rows)
        EXPECT_FALSE(row.empty());
    EXPECT_EQ(program->closeAndWait(), 0);
}

// F2 on a file's row and on a folder's node: the editor opens, Enter gives the item its new name
// on disk, and the panes show it.
VIRELDO_SCENARIO_WITHIN(rename_with_f2_in_both_panes, NamesInTheFolder.rename_with_f2_in_both_panes)
TEST_F(NamesInTheFolder, rename_with_f2_in_both_panes)
{
    ASSERT_TRUE(selectRow(L"a.txt"));
    const bool extensionShown = shownName(L"a.txt") == L"a.txt";
    e2e::postKey(list, VK_F2);
    HWND editor = listEditor();
    ASSERT_NE(editor, nullptr) << "F2 opens the row's name for editing";
    EXPECT_EQ(e2e::textOf(editor), shownName(L"a.txt"));
    ASSERT_TRUE(typeName(editor, extensionShown ? L"b.txt" : L"b"));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return content->exists("b.txt") && !content->exists("a.txt"); }));
    EXPECT_EQ(content->read("b.txt"), "A");
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return rowsAre(e2e::listRows(*program, list), {L"Sub", L"b.txt", L"c.txt", L"data.vireldo-no-such-type"});
    }));

    // The tree's caret is on the folder the list shows: open it and go down to Sub.
    std::vector<std::wstring> chain = e2e::treeCaretChain(*program, tree);
    ASSERT_FALSE(chain.empty());
    ASSERT_EQ(chain.back(), leafOf(content->root()));
    e2e::postKey(tree, VK_RIGHT);
    e2e::postKey(tree, VK_DOWN);
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        chain = e2e::treeCaretChain(*program, tree);
        return !chain.empty() && chain.back() == L"Sub";
    }));
    e2e::postKey(tree, VK_F2);
    editor = treeEditor();
    ASSERT_NE(editor, nullptr) << "F2 opens the node's name for editing";
    EXPECT_EQ(e2e::textOf(editor), L"Sub");
    ASSERT_TRUE(typeName(editor, L"Renamed"));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return content->exists("Renamed") && !content->exists("Sub"); }));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        chain = e2e::treeCaretChain(*program, tree);
        return !chain.empty() && chain.back() == L"Renamed";
    }));
    EXPECT_EQ(program->closeAndWait(), 0);
}

// A name the system refuses: a device's name, and one another item holds. The error box shows
// the system's own message for each; nothing on disk changes.
VIRELDO_SCENARIO_WITHIN(refused_rename_shows_the_systems_text, NamesInTheFolder.refused_rename_shows_the_systems_text)
TEST_F(NamesInTheFolder, refused_rename_shows_the_systems_text)
{
    const bool extensionShown = shownName(L"a.txt") == L"a.txt";
    const struct {
        const wchar_t *typed;
        DWORD error;
    } cases[] = {
        {L"con", ERROR_BAD_DEVICE},
        {extensionShown ? L"c.txt" : L"c", ERROR_ALREADY_EXISTS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testsupport::narrow(c.typed));
        ASSERT_TRUE(selectRow(L"a.txt"));
        e2e::postKey(list, VK_F2);
        ASSERT_TRUE(typeName(listEditor(), c.typed));
        EXPECT_EQ(errorBoxMessage(), boxText(systemMessage(c.error)));
        EXPECT_EQ(content->read("a.txt"), "A");
        EXPECT_EQ(content->read("c.txt"), "C");
        EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), kNames); }));
    }
    EXPECT_EQ(program->closeAndWait(), 0);
}

// Folders of the shell without a file-system path: Wine answers their path with "::{GUID}"
// texts, which are none. The path box empties, the browsing area hides, and no error box shows.
VIRELDO_SCENARIO(virtual_folders_end_with_empty_path_box)
{
    const struct {
        const wchar_t *typed;
        bool goOn;
        const wchar_t *value;
    } steps[] = {
        {L"CSIDL_I", false, L"$01 / 1"},         // CSIDL_INTERNET
        {L"CSIDL_W", false, L"$24 / 36"},        // a folder with a path in between
        {L"CSIDL_NETW", false, L"$12 / 18"},     // CSIDL_NETWORK
        {L"CSIDL_P", false, L"$05 / 5"},         // CSIDL_PERSONAL on the way to
        {L"R", true, L"$04 / 4"},                // CSIDL_PRINTERS
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testsupport::narrow(step.value));
        typeIntoSelector(step.typed, step.goOn);
        ASSERT_TRUE(valueLabelReads(step.value));
        const bool withPath = std::wstring(step.value) == L"$24 / 36" || std::wstring(step.value) == L"$05 / 5";
        if (withPath) {
            EXPECT_NE(e2e::textOf(pathBox), L"");
            EXPECT_TRUE(IsWindowVisible(browsingArea));
            continue;
        }
        EXPECT_EQ(e2e::textOf(pathBox), L"");
        EXPECT_FALSE(IsWindowVisible(browsingArea));
        EXPECT_EQ(program->topLevel(L"#32770", 1500), nullptr) << "no error box";
    }
    EXPECT_EQ(program->closeAndWait(), 0);
}

// Enter on a file of a type no program is registered for: the system's message says so.
VIRELDO_SCENARIO_WITHIN(open_unregistered_file_shows_system_text, NamesInTheFolder.open_unregistered_file_shows_system_text)
TEST_F(NamesInTheFolder, open_unregistered_file_shows_system_text)
{
    ASSERT_TRUE(selectRow(L"data.vireldo-no-such-type"));
    e2e::postKey(list, VK_RETURN);
    EXPECT_EQ(errorBoxMessage(), boxText(systemMessage(ERROR_NO_ASSOCIATION)));
    EXPECT_TRUE(IsWindowEnabled(program->window()));
    EXPECT_EQ(program->closeAndWait(), 0);
}
