// The panes' commands in the real vireldo.exe as the shell's context menu carries them out: its
// Open on a folder shows the folder in the list, as Enter does, not in a window of the shell's.
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

void sendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// Presses key with the modifiers held, as a user does.
void pressKeys(std::initializer_list<WORD> held, WORD key)
{
    for (const WORD modifier : held)
        sendKey(modifier, false);
    sendKey(key, false);
    sendKey(key, true);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        sendKey(*it, true);
    Sleep(50);
}

} // namespace

VIRELDO_SCENARIO(menu_open_opens_folder_in_the_pane)
{
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    testsupport::WinTempFolder content(testsupport::narrow(documents));
    content.mkdir("Inner");
    content.write("Inner\\inside.txt", "inside");
    const HWND list = controls->list;
    const auto rowOf = [&](const std::wstring &name) {
        const std::vector<std::wstring> rows = e2e::listRows(*program, list);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == name || rows[i] == name.substr(0, name.find(L'.')))
                return static_cast<int>(i);
        }
        return -1;
    };
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    const std::wstring ours = leafOf(content.root());
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(ours) >= 0; })) << "the documents folder with ours";
    SetForegroundWindow(program->window());
    e2e::doubleClickAt(list, e2e::listRowPoint(*program, list, rowOf(ours)));
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"Inner") >= 0 && rowOf(ours) < 0; })) << "ours opens";

    const int inner = rowOf(L"Inner");
    e2e::clickAt(list, e2e::listRowPoint(*program, list, inner));
    ASSERT_TRUE(RunningProgram::waitFor(
        [&] { return e2e::listSelectedRows(list) == std::vector<int>{inner} && program->focus() == list; }))
        << "the click selects Inner and gives the list the keyboard";
    pressKeys({VK_SHIFT}, VK_F10);
    ASSERT_NE(program->topLevel(L"#32768", 5000), nullptr) << "the context menu shows";
    pressKeys({}, 'O'); // &Open
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"inside.txt") >= 0; }))
        << "Open shows Inner in the list: " << e2e::listRows(*program, list).size() << " rows";
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        const std::vector<std::wstring> chain = e2e::treeCaretChain(*program, controls->tree);
        return !chain.empty() && chain.back() == L"Inner";
    })) << "and the tree selects it";
    EXPECT_EQ(program->closeAndWait(), 0);
}
