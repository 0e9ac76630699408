// The item under the pointer and the keyboard around the panes' menus, in the real vireldo.exe:
// quick right-clicks (press and release in one go, as a touchpad's tap or a remote desktop sends
// them), keys typed together, Shift+F10 and the Menu key. Input goes in through SendInput, as
// the system delivers a user's.
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <algorithm>
#include <vector>

namespace {

INPUT mouseInput(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// Press and release back to back: the release waits in the program's queue while the control
// handles the press.
void quickRightClickAt(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    INPUT inputs[] = {mouseInput(at, 0), mouseInput(at, MOUSEEVENTF_RIGHTDOWN), mouseInput(at, MOUSEEVENTF_RIGHTUP)};
    SendInput(3, inputs, sizeof(INPUT));
}

struct Key {
    WORD key;
    bool up;
};

// Keys as the keyboard sends them, all in one go (typing speed or faster).
void typeKeys(const std::vector<Key> &keys)
{
    std::vector<INPUT> inputs;
    for (const Key &key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key.key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key.key, MAPVK_VK_TO_VSC));
        const bool extended = key.key == VK_DOWN || key.key == VK_UP || key.key == VK_APPS;
        input.ki.dwFlags = (key.up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void tap(WORD key)
{
    typeKeys({{key, false}, {key, true}});
}

void shiftF10()
{
    typeKeys({{VK_SHIFT, false}, {VK_F10, false}, {VK_F10, true}, {VK_SHIFT, true}});
}

POINT centreOf(const RECT &rect)
{
    return {rect.left + std::min<LONG>(8, (rect.right - rect.left) / 2), (rect.top + rect.bottom) / 2};
}

class PointerScenario : public RealProgram
{
protected:
    PointerScenario()
    {
        wchar_t documents[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
        content = std::make_unique<testsupport::WinTempFolder>(testsupport::narrow(documents));
    }

    // Chooses the documents folder in the selector and opens the test's folder in it by a
    // double-click, as a user goes there; the list then shows these rows.
    void openContent(const std::vector<std::wstring> &rows)
    {
        list = controls->list;
        tree = controls->tree;
        const std::wstring name = leafOf(content->root());
        typeIntoSelector(L"CSIDL_PE");
        ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
        int row = -1;
        ASSERT_TRUE(RunningProgram::waitFor([&] {
            const std::vector<std::wstring> shown = e2e::listRows(*program, list);
            row = static_cast<int>(std::find(shown.begin(), shown.end(), name) - shown.begin());
            return row < static_cast<int>(shown.size());
        }));
        e2e::send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        SetForegroundWindow(program->window());
        e2e::doubleClickAt(list, pointOfRow(row));
        ASSERT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), rows); }));
    }
    POINT pointOfRow(int row) const { return centreOf(e2e::listLabelRect(*program, list, row)); }
    int rowNamed(const std::wstring &name) const
    {
        const std::vector<std::wstring> shown = e2e::listRows(*program, list);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (rowsAre({shown[i]}, {name}))
                return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (LRESULT row = -1; (row = e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) >= 0;)
            rows.push_back(static_cast<int>(row));
        return rows;
    }
    void clickRow(int row)
    {
        SetForegroundWindow(program->window());
        e2e::clickAt(list, pointOfRow(row));
        ASSERT_TRUE(RunningProgram::waitFor([&] { return selectedRows() == std::vector<int>{row}; }));
    }
    // The program's context menu while it is up.
    HWND shownMenu(int timeoutMs = 5000) const { return program->topLevel(L"#32768", timeoutMs); }
    bool menuCloses() const
    {
        return RunningProgram::waitFor([&] { return program->topLevel(L"#32768", 0) == nullptr; }, 5000);
    }
    HWND listEditor() const { return reinterpret_cast<HWND>(e2e::send(list, LVM_GETEDITCONTROL)); }
    HWND treeEditor() const { return reinterpret_cast<HWND>(e2e::send(tree, TVM_GETEDITCONTROL)); }
    HTREEITEM treeChild(HTREEITEM parent, const std::wstring &text) const
    {
        for (auto item = reinterpret_cast<HTREEITEM>(e2e::send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
             item; item = reinterpret_cast<HTREEITEM>(e2e::send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            if (e2e::treeItemText(*program, tree, item) == text)
                return item;
        }
        return nullptr;
    }
    // Shift+F10 and the Menu key each open the focused pane's menu, and Escape closes it again.
    void bothMenuKeysOpenTheMenu(const char *pane)
    {
        shiftF10();
        EXPECT_NE(shownMenu(), nullptr) << "Shift+F10 in the " << pane;
        tap(VK_ESCAPE);
        EXPECT_TRUE(menuCloses());
        tap(VK_APPS);
        EXPECT_NE(shownMenu(), nullptr) << "the Menu key in the " << pane;
        tap(VK_ESCAPE);
        EXPECT_TRUE(menuCloses());
    }

    std::unique_ptr<testsupport::WinTempFolder> content;
    HWND list = nullptr;
    HWND tree = nullptr;
};

} // namespace

VIRELDO_SCENARIO_WITHIN(quick_right_click_renames_that_row, PointerScenario.quick_right_click_renames_that_row)
TEST_F(PointerScenario, quick_right_click_renames_that_row)
{
    for (const char *name : {"report 1.txt", "report 2.txt", "report 3.txt"})
        content->write(name, "r");
    openContent({L"report 1.txt", L"report 2.txt", L"report 3.txt"});
    clickRow(rowNamed(L"report 1.txt"));

    // The menu at report 3, closed again: the keyboard answers at once.
    SetForegroundWindow(program->window());
    quickRightClickAt(list, pointOfRow(rowNamed(L"report 3.txt")));
    ASSERT_NE(shownMenu(), nullptr);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return selectedRows() == std::vector<int>{rowNamed(L"report 3.txt")}; }))
        << "the clicked row is the selected one while its menu is up";
    tap(VK_ESCAPE);
    ASSERT_TRUE(menuCloses());
    ASSERT_EQ(program->focus(), list);
    tap(VK_TAB);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return program->focus() == tree; }, 5000)) << "Tab moves on from the list";

    // Again, and its Rename: the edit is report 3's, and so is the new name on disk.
    quickRightClickAt(list, pointOfRow(rowNamed(L"report 3.txt")));
    ASSERT_NE(shownMenu(), nullptr);
    tap('M'); // "Rena&me"
    ASSERT_TRUE(menuCloses());
    ASSERT_TRUE(RunningProgram::waitFor([&] { return listEditor() != nullptr; })) << "the menu's Rename edits in place";
    const HWND editor = listEditor();
    EXPECT_TRUE(rowsAre({e2e::textOf(editor)}, {L"report 3.txt"})) << testsupport::narrow(e2e::textOf(editor));
    SendMessageTimeoutW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed.txt"), SMTO_ABORTIFHUNG, 5000, nullptr);
    tap(VK_RETURN);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !content->exists("report 3.txt"); })) << "report 3 took the new name";
    EXPECT_TRUE(content->exists("renamed.txt"));
    EXPECT_TRUE(content->exists("report 1.txt") && content->exists("report 2.txt")) << "the others keep theirs";
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(down_then_enter_opens_row, PointerScenario.down_then_enter_opens_row)
TEST_F(PointerScenario, down_then_enter_opens_row)
{
    content->mkdir("Alpha");
    content->mkdir("Beta");
    content->write("Beta\\inner.txt", "i");
    openContent({L"Alpha", L"Beta"});
    clickRow(rowNamed(L"Alpha"));
    typeKeys({{VK_DOWN, false}, {VK_DOWN, true}, {VK_RETURN, false}, {VK_RETURN, true}});
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"inner.txt"}); }))
        << "Enter opened the row Down had reached";
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(tree_right_click_gives_that_nodes_menu, PointerScenario.tree_right_click_gives_that_nodes_menu)
TEST_F(PointerScenario, tree_right_click_gives_that_nodes_menu)
{
    content->mkdir("Alpha");
    content->mkdir("Beta");
    openContent({L"Alpha", L"Beta"});
    e2e::doubleClickAt(list, pointOfRow(rowNamed(L"Alpha")));
    std::vector<std::wstring> chain;
    ASSERT_TRUE(RunningProgram::waitFor([&] { return !(chain = e2e::treeCaretChain(*program, tree)).empty() && chain.back() == L"Alpha"; }));
    const auto alpha = reinterpret_cast<HTREEITEM>(e2e::send(tree, TVM_GETNEXTITEM, TVGN_CARET));
    const auto parent = reinterpret_cast<HTREEITEM>(e2e::send(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(alpha)));
    const HTREEITEM beta = treeChild(parent, L"Beta");
    ASSERT_NE(beta, nullptr);

    // A quick right-click on Beta, and its Rename edits Beta; the selection stays on Alpha.
    SetForegroundWindow(program->window());
    quickRightClickAt(tree, centreOf(e2e::treeItemRect(*program, tree, beta)));
    ASSERT_NE(shownMenu(), nullptr) << "a right-click on a node shows its menu";
    tap('M'); // "Rena&me"
    ASSERT_TRUE(menuCloses());
    ASSERT_TRUE(RunningProgram::waitFor([&] { return treeEditor() != nullptr; }));
    EXPECT_EQ(e2e::textOf(treeEditor()), L"Beta");
    tap(VK_ESCAPE);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return treeEditor() == nullptr; }));
    EXPECT_EQ(e2e::treeCaretChain(*program, tree), chain) << "the selection did not move";
    EXPECT_TRUE(content->exists("Beta"));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(menu_key_and_shift_f10_in_both_panes, PointerScenario.menu_key_and_shift_f10_in_both_panes)
TEST_F(PointerScenario, menu_key_and_shift_f10_in_both_panes)
{
    content->mkdir("Alpha");
    content->write("beta.txt", "b");
    openContent({L"Alpha", L"beta.txt"});
    clickRow(rowNamed(L"beta.txt"));
    ASSERT_EQ(program->focus(), list);
    bothMenuKeysOpenTheMenu("list");

    tap(VK_TAB);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return program->focus() == tree; }, 5000));
    bothMenuKeysOpenTheMenu("tree");
    tap(VK_TAB);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return program->focus() != tree; }, 5000)) << "the keyboard goes on";
    EXPECT_EQ(program->closeAndWait(), 0);
}
