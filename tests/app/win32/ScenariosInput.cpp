// The panes' input where a native view would act on its own, in the real vireldo.exe: F2 with a
// modifier, and a right-click on the list below its rows. Input goes in through SendInput, as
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

void rightClickAt(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    INPUT inputs[] = {mouseInput(at, 0), mouseInput(at, MOUSEEVENTF_RIGHTDOWN), mouseInput(at, MOUSEEVENTF_RIGHTUP)};
    SendInput(3, inputs, sizeof(INPUT));
}

// A key with these modifiers held, as the keyboard sends it.
void chord(const std::vector<WORD> &held, WORD key)
{
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (const WORD vk : held)
        add(vk, false);
    add(key, false);
    add(key, true);
    for (auto vk = held.rbegin(); vk != held.rend(); ++vk)
        add(*vk, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class InputScenario : public RealProgram
{
protected:
    InputScenario()
    {
        wchar_t documents[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
        content = std::make_unique<testsupport::WinTempFolder>(testsupport::narrow(documents));
        for (const char *name : {"report 1.txt", "report 2.txt", "report 3.txt"})
            content->write(name, "r");
    }

    // Chooses the documents folder in the selector and opens the test's folder in it by a
    // double-click, as a user goes there.
    void openContent()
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
        e2e::doubleClickAt(list, e2e::listRowPoint(*program, list, row));
        ASSERT_TRUE(RunningProgram::waitFor([&] {
            return rowsAre(e2e::listRows(*program, list), {L"report 1.txt", L"report 2.txt", L"report 3.txt"});
        }));
    }
    void clickRow(int row)
    {
        SetForegroundWindow(program->window());
        e2e::clickAt(list, e2e::listRowPoint(*program, list, row));
        ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::listSelectedRows(list) == std::vector<int>{row}; }));
    }
    HWND shownMenu(int timeoutMs) const { return program->topLevel(L"#32768", timeoutMs); }
    bool menuCloses() const
    {
        return RunningProgram::waitFor([&] { return program->topLevel(L"#32768", 0) == nullptr; }, 5000);
    }
    HWND listEditor() const { return reinterpret_cast<HWND>(e2e::send(list, LVM_GETEDITCONTROL)); }
    HWND treeEditor() const { return reinterpret_cast<HWND>(e2e::send(tree, TVM_GETEDITCONTROL)); }
    // No editor comes within half a second of the key: one would be there at once.
    HWND editorIn(bool inTree) const { return inTree ? treeEditor() : listEditor(); }
    bool noEditorAfter(const std::vector<WORD> &held, bool inTree)
    {
        chord(held, VK_F2);
        Sleep(500);
        return editorIn(inTree) == nullptr;
    }
    bool f2Edits(bool inTree)
    {
        chord({}, VK_F2);
        const bool edits = RunningProgram::waitFor([&] { return editorIn(inTree) != nullptr; }, 5000);
        chord({}, VK_ESCAPE);
        RunningProgram::waitFor([&] { return editorIn(inTree) == nullptr; }, 5000);
        return edits;
    }

    std::unique_ptr<testsupport::WinTempFolder> content;
    HWND list = nullptr;
    HWND tree = nullptr;
};

} // namespace

VIRELDO_SCENARIO_WITHIN(f2_with_a_modifier_edits_no_name, InputScenario.f2_with_a_modifier_edits_no_name)
TEST_F(InputScenario, f2_with_a_modifier_edits_no_name)
{
    openContent();
    clickRow(0);
    EXPECT_TRUE(noEditorAfter({VK_SHIFT}, false)) << "Shift+F2 in the list";
    EXPECT_TRUE(noEditorAfter({VK_CONTROL}, false)) << "Ctrl+F2 in the list";
    EXPECT_TRUE(noEditorAfter({VK_MENU}, false)) << "Alt+F2 in the list";
    EXPECT_TRUE(f2Edits(false)) << "F2 alone in the list";
    chord({}, VK_TAB);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return program->focus() == tree; }, 5000));
    EXPECT_TRUE(noEditorAfter({VK_SHIFT}, true)) << "Shift+F2 in the tree";
    EXPECT_TRUE(noEditorAfter({VK_CONTROL}, true)) << "Ctrl+F2 in the tree";
    EXPECT_TRUE(f2Edits(true)) << "F2 alone in the tree";
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(right_click_below_rows_clears_selection, InputScenario.right_click_below_rows_clears_selection)
TEST_F(InputScenario, right_click_below_rows_clears_selection)
{
    openContent();
    clickRow(0);
    chord({VK_CONTROL}, 'A');
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::listSelectedRows(list).size() == 3; }));
    RECT last = e2e::listLabelRect(*program, list, 2);
    RECT client{};
    GetClientRect(list, &client);
    SetForegroundWindow(program->window());
    rightClickAt(list, POINT{last.left + 4, (last.bottom + client.bottom) / 2});
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::listSelectedRows(list).empty(); }, 5000))
        << "the click below the rows clears the selection";
    EXPECT_EQ(shownMenu(1000), nullptr) << "no menu shows";
    if (shownMenu(0)) {
        chord({}, VK_ESCAPE);
        menuCloses();
    }

    // A right-click on a row then gives that row's menu.
    rightClickAt(list, e2e::listRowPoint(*program, list, 1));
    ASSERT_NE(shownMenu(5000), nullptr);
    EXPECT_EQ(e2e::listSelectedRows(list), std::vector<int>{1});
    chord({}, VK_ESCAPE);
    EXPECT_TRUE(menuCloses());
    EXPECT_EQ(program->closeAndWait(), 0);
}
