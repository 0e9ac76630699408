// The real vireldo.exe's file list driven with the keys for the context menu's commands (Ctrl+C,
// Ctrl+X, Ctrl+V, Delete, Shift+F10) and with the menu itself on several rows, and what the
// selector's field tells an accessibility client when the focus comes to it. Keys go in as a
// user types them (SendInput, the modifiers held), so the program reads them as held.
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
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

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(none)";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string &path)
{
    return GetFileAttributesW(testsupport::widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names the Recycle Bin lists, as the shell gives them.
std::vector<std::wstring> recycleBinNames()
{
    std::vector<std::wstring> names;
    IShellFolder *desktop = nullptr;
    LPITEMIDLIST bin = nullptr;
    IShellFolder *folder = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin) == S_OK
        && SUCCEEDED(desktop->BindToObject(bin, nullptr, IID_IShellFolder, reinterpret_cast<void **>(&folder)))) {
        IEnumIDList *items = nullptr;
        if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK && items) {
            LPITEMIDLIST child = nullptr;
            while (items->Next(1, &child, nullptr) == S_OK) {
                STRRET name{};
                if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_NORMAL, &name))) {
                    if (name.uType == STRRET_WSTR && name.pOleStr) {
                        names.emplace_back(name.pOleStr);
                        CoTaskMemFree(name.pOleStr);
                    } else if (name.uType == STRRET_CSTR) {
                        names.push_back(testsupport::widen(name.cStr));
                    } else if (name.uType == STRRET_OFFSET) {
                        names.push_back(testsupport::widen(reinterpret_cast<const char *>(child) + name.uOffset));
                    }
                }
                CoTaskMemFree(child);
            }
            items->Release();
        }
        folder->Release();
    }
    CoTaskMemFree(bin);
    if (desktop)
        desktop->Release();
    return names;
}

bool inRecycleBin(const std::wstring &name)
{
    const std::vector<std::wstring> names = recycleBinNames();
    const std::wstring bare = name.substr(0, name.find(L'.'));
    return std::find(names.begin(), names.end(), name) != names.end()
        || std::find(names.begin(), names.end(), bare) != names.end();
}

HWND buttonOf(HWND box, const std::wstring &text)
{
    struct Search {
        const std::wstring *text;
        HWND found;
    } search{&text, nullptr};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            std::wstring shown = e2e::textOf(child);
            shown.erase(std::remove(shown.begin(), shown.end(), L'&'), shown.end());
            if (shown == *s->text) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class KeysInTheList : public RealProgram
{
protected:
    void SetUp() override
    {
        RealProgram::SetUp();
        if (HasFatalFailure())
            return;
        wchar_t documents[MAX_PATH] = {};
        ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
        content = std::make_unique<testsupport::WinTempFolder>(testsupport::narrow(documents));
        content->mkdir("Into");
        for (const char *name : {"five.txt", "four.txt", "one.txt", "three.txt", "two.txt"})
            content->write(name, std::string("content of ") + name);
        list = controls->list;
        typeIntoSelector(L"CSIDL_PE");
        ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
        const std::wstring name = leafOf(content->root());
        ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(name) >= 0; })) << "the documents folder with ours";
        SetForegroundWindow(program->window());
        ASSERT_NO_FATAL_FAILURE(openRow(name, true));
        ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"two.txt") >= 0 || rowOf(L"two") >= 0; }));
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
    POINT rowPoint(int row) const
    {
        return e2e::listRowPoint(*program, list, row);
    }
    // Selects the row with a click, then count - 1 rows below it with Shift+Down.
    void selectRows(const std::wstring &first, int count = 1)
    {
        const int row = rowOf(first);
        ASSERT_GE(row, 0) << testsupport::narrow(first);
        e2e::clickAt(list, rowPoint(row));
        ASSERT_TRUE(RunningProgram::waitFor([&] { return selected() == std::vector<int>{row} && program->focus() == list; }))
            << "the click selects the row and gives the list the keyboard";
        for (int i = 1; i < count; ++i) {
            pressKeys({VK_SHIFT}, VK_DOWN);
            ASSERT_TRUE(RunningProgram::waitFor([&] { return static_cast<int>(selected().size()) == i + 1; }))
                << selected().size() << " rows selected";
        }
    }
    std::vector<int> selected() const
    {
        std::vector<int> rows;
        for (int row = -1; (row = static_cast<int>(e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0;)
            rows.push_back(row);
        return rows;
    }
    // Opens a folder row, by a double-click or by Enter on it.
    void openRow(const std::wstring &name, bool doubleClick = false)
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << testsupport::narrow(name);
        if (doubleClick) {
            e2e::doubleClickAt(list, rowPoint(row));
        } else {
            selectRows(name);
            e2e::postKey(list, VK_RETURN);
        }
        ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(name) < 0; })) << "the folder opens";
    }
    // Answers the shell's question before it moves items to the Recycle Bin, as a user does,
    // where it asks one (Wine does).
    void confirmIfAsked()
    {
        const HWND box = program->topLevel(L"#32770", 3000);
        if (!box)
            return;
        const HWND yes = buttonOf(box, L"Yes");
        ASSERT_NE(yes, nullptr) << "the question has a Yes button";
        SetForegroundWindow(box);
        e2e::clickAt(yes, {4, 4});
        ASSERT_TRUE(RunningProgram::waitFor([&] { return !IsWindow(box); }));
    }
    // Chooses a command in the context menu that is up, by its underlined letter.
    void chooseInMenu(WORD letter)
    {
        ASSERT_NE(program->topLevel(L"#32768", 5000), nullptr) << "the context menu shows";
        pressKeys({}, letter);
    }
    std::string path(const char *name) const { return content->path(name); }

    std::unique_ptr<testsupport::WinTempFolder> content;
    HWND list = nullptr;
};

} // namespace

VIRELDO_SCENARIO_WITHIN(copy_paste_two_files_with_keys, KeysInTheList.CopyPasteAndCutPasteWithKeys)
TEST_F(KeysInTheList, CopyPasteAndCutPasteWithKeys)
{
    ASSERT_NO_FATAL_FAILURE(selectRows(L"five.txt", 2));
    pressKeys({VK_CONTROL}, 'C');
    ASSERT_NO_FATAL_FAILURE(openRow(L"Into"));
    pressKeys({VK_CONTROL}, 'V');
    for (const char *name : {"five.txt", "four.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RunningProgram::waitFor([&] {
            return contentOf(content->path(std::string("Into\\") + name)) == std::string("content of ") + name;
        })) << "arrives whole";
        EXPECT_EQ(contentOf(path(name)), std::string("content of ") + name) << "the original stays";
    }
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"five.txt") >= 0 && rowOf(L"four.txt") >= 0; }))
        << "the list shows what came";

    e2e::postKey(list, VK_BACK);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"one.txt") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(selectRows(L"one.txt"));
    pressKeys({VK_CONTROL}, 'X');
    ASSERT_NO_FATAL_FAILURE(openRow(L"Into"));
    pressKeys({VK_CONTROL}, 'V');
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        return contentOf(path("Into\\one.txt")) == "content of one.txt" && !exists(path("one.txt"));
    })) << "Ctrl+X and Ctrl+V move the file";
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(delete_moves_to_trash, KeysInTheList.DeleteMovesTheSelectedFileToTheRecycleBin)
TEST_F(KeysInTheList, DeleteMovesTheSelectedFileToTheRecycleBin)
{
    ASSERT_NO_FATAL_FAILURE(selectRows(L"three.txt"));
    e2e::postKey(list, VK_DELETE);
    ASSERT_NO_FATAL_FAILURE(confirmIfAsked());
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !exists(path("three.txt")); })) << "the file leaves its folder";
    EXPECT_TRUE(inRecycleBin(L"three.txt")) << "into the Recycle Bin";
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"three.txt") < 0; })) << "the list no longer shows it";
    EXPECT_TRUE(exists(path("two.txt")));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(trash_from_menu, KeysInTheList.TheMenusDeleteMovesTheRowToTheRecycleBin)
TEST_F(KeysInTheList, TheMenusDeleteMovesTheRowToTheRecycleBin)
{
    ASSERT_NO_FATAL_FAILURE(selectRows(L"two.txt"));
    pressKeys({VK_SHIFT}, VK_F10);
    ASSERT_NO_FATAL_FAILURE(chooseInMenu('D')); // &Delete
    ASSERT_NO_FATAL_FAILURE(confirmIfAsked());
    EXPECT_TRUE(RunningProgram::waitFor([&] { return !exists(path("two.txt")); }));
    EXPECT_TRUE(inRecycleBin(L"two.txt"));
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowOf(L"two.txt") < 0; }));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO_WITHIN(menu_command_takes_every_selected_row, KeysInTheList.TheMenuActsOnEverySelectedRow)
TEST_F(KeysInTheList, TheMenuActsOnEverySelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(selectRows(L"five.txt", 3));
    pressKeys({VK_SHIFT}, VK_F10);
    ASSERT_NO_FATAL_FAILURE(chooseInMenu('D')); // &Delete
    ASSERT_NO_FATAL_FAILURE(confirmIfAsked());
    for (const char *name : {"five.txt", "four.txt", "one.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RunningProgram::waitFor([&] { return !exists(path(name)); }));
        EXPECT_TRUE(inRecycleBin(testsupport::widen(name)));
    }
    EXPECT_TRUE(exists(path("three.txt")));
    EXPECT_EQ(program->closeAndWait(), 0);
}

// Wine answers no annotations of the system's service (E_NOTIMPL) and its accessible objects
// guess a name of their own from a neighbouring label: under Wine the name is Wine's, and only
// the value is checked.
VIRELDO_SCENARIO(selector_name_and_value_on_focus)
{
    SetForegroundWindow(program->window());
    e2e::clickAt(pathBox, {40, 8});
    ASSERT_TRUE(RunningProgram::waitFor([&] { return program->focus() == pathBox; }));
    pressKeys({VK_SHIFT}, VK_TAB);
    ASSERT_TRUE(RunningProgram::waitFor([&] { return program->focus() == field; })) << "the selector's field has the focus";

    IAccessible *focused = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(field, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void **>(&focused))));
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    const HRESULT named = focused->get_accName(self, &name);
    const HRESULT valued = focused->get_accValue(self, &value);
    focused->Release();
    const std::wstring nameText = SUCCEEDED(named) && name ? std::wstring(name, SysStringLen(name)) : L"(none)";
    const std::wstring valueText = SUCCEEDED(valued) && value ? std::wstring(value, SysStringLen(value)) : L"(none)";
    SysFreeString(name);
    SysFreeString(value);
    EXPECT_EQ(valueText, e2e::textOf(field)) << "the focused field reads the entry";
    EXPECT_EQ(valueText, L"CSIDL_ADMINTOOLS");
    if (!testsupport::runningUnderWine()) {
        EXPECT_EQ(nameText, L"Folder identifier");
    }
    EXPECT_EQ(program->closeAndWait(), 0);
}
