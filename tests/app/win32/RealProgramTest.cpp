// The real vireldo.exe, from another process: the window a user finds, the catalogue in the
// selector, what choices show, the panes' rows and caret and browsing in them, the list-index
// error in the system's message box, the show states it starts in, its end with exit code 0, and
// the resources it carries.
#include "ExpectedPathBox.h"
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The selector's order: sorted as the list control sorts, the underscore before letters.
const std::vector<std::wstring> kDisplayOrder = {
    L"CSIDL_ADMINTOOLS", L"CSIDL_ALTSTARTUP", L"CSIDL_APPDATA", L"CSIDL_BITBUCKET", L"CSIDL_COMMON_ADMINTOOLS",
    L"CSIDL_COMMON_ALTSTARTUP", L"CSIDL_COMMON_APPDATA", L"CSIDL_COMMON_DESKTOPDIRECTORY", L"CSIDL_COMMON_DOCUMENTS",
    L"CSIDL_COMMON_FAVORITES", L"CSIDL_COMMON_PROGRAMS", L"CSIDL_COMMON_STARTMENU", L"CSIDL_COMMON_STARTUP",
    L"CSIDL_COMMON_TEMPLATES", L"CSIDL_CONTROLS", L"CSIDL_COOKIES", L"CSIDL_DESKTOP", L"CSIDL_DESKTOPDIRECTORY",
    L"CSIDL_DRIVES", L"CSIDL_FAVORITES", L"CSIDL_FONTS", L"CSIDL_HISTORY", L"CSIDL_INTERNET", L"CSIDL_INTERNET_CACHE",
    L"CSIDL_LOCAL_APPDATA", L"CSIDL_MYMUSIC", L"CSIDL_MYPICTURES", L"CSIDL_MYVIDEO", L"CSIDL_NETHOOD", L"CSIDL_NETWORK",
    L"CSIDL_PERSONAL", L"CSIDL_PRINTERS", L"CSIDL_PRINTHOOD", L"CSIDL_PROFILE", L"CSIDL_PROGRAM_FILES",
    L"CSIDL_PROGRAMS", L"CSIDL_RECENT", L"CSIDL_SENDTO", L"CSIDL_STARTMENU", L"CSIDL_STARTUP", L"CSIDL_SYSTEM",
    L"CSIDL_SYSTEMX86", L"CSIDL_TEMPLATES", L"CSIDL_WINDOWS",
};

} // namespace

// The sorted catalogue, the first entry and its folder.
VIRELDO_SCENARIO(start_on_first_entry)
{
    ASSERT_EQ(e2e::send(selector, CB_GETCOUNT), 44);
    std::vector<std::wstring> shown;
    for (int i = 0; i < 44; ++i)
        shown.push_back(e2e::comboItem(selector, i));
    EXPECT_EQ(shown, kDisplayOrder);
    EXPECT_EQ(e2e::textOf(field), L"CSIDL_ADMINTOOLS");
    EXPECT_EQ(e2e::textOf(pathBox), apptest::expectedPathBoxText(CSIDL_ADMINTOOLS));
    EXPECT_EQ(program->focus(), field) << "the selector has the focus";
    EXPECT_EQ(program->closeAndWait(), 0);
}

// CSIDL_BITBUCKET from the dropped-down list, with the mouse: no path, so the area hides.
VIRELDO_SCENARIO(choose_by_mouse)
{
    SetForegroundWindow(program->window());
    e2e::send(selector, CB_SHOWDROPDOWN, TRUE);
    const HWND dropped = program->topLevel(L"ComboLBox", 5000);
    ASSERT_NE(dropped, nullptr);
    const auto top = static_cast<int>(e2e::send(dropped, LB_GETTOPINDEX));
    const auto itemHeight = static_cast<int>(e2e::send(dropped, LB_GETITEMHEIGHT));
    const int bitBucket = 3;
    if (top > bitBucket || top + 8 <= bitBucket)
        e2e::send(dropped, LB_SETTOPINDEX, bitBucket);
    const int row = bitBucket - static_cast<int>(e2e::send(dropped, LB_GETTOPINDEX));
    e2e::clickAt(dropped, {10, row * itemHeight + itemHeight / 2});
    ASSERT_TRUE(valueLabelReads(L"$0A / 10"));
    EXPECT_EQ(e2e::textOf(field), L"CSIDL_BITBUCKET");
    EXPECT_EQ(e2e::textOf(pathBox), L"");
    EXPECT_FALSE(IsWindowVisible(browsingArea));
    EXPECT_EQ(program->closeAndWait(), 0);
}

VIRELDO_SCENARIO(choose_by_typing)
{
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    EXPECT_EQ(e2e::textOf(field), L"CSIDL_PERSONAL");
    EXPECT_EQ(e2e::textOf(pathBox), apptest::expectedPathBoxText(CSIDL_PERSONAL));

    typeIntoSelector(L"C"); // CSIDL_ADMINTOOLS, the first entry, again
    ASSERT_TRUE(valueLabelReads(L"$30 / 48"));
    typeIntoSelector(L"SIDL_W", true);
    ASSERT_TRUE(valueLabelReads(L"$24 / 36"));
    EXPECT_EQ(e2e::textOf(field), L"CSIDL_WINDOWS");
    EXPECT_EQ(e2e::textOf(pathBox), apptest::expectedPathBoxText(CSIDL_WINDOWS));
    EXPECT_TRUE(IsWindowVisible(browsingArea));

    // A click into the path box: the focus goes there, nothing is selected, the text stays.
    SetForegroundWindow(program->window());
    e2e::clickAt(pathBox, {40, 8});
    EXPECT_TRUE(RunningProgram::waitFor([&] { return program->focus() == pathBox; }));
    DWORD start = 0;
    DWORD end = 0;
    e2e::send(pathBox, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    EXPECT_EQ(e2e::textOf(pathBox), apptest::expectedPathBoxText(CSIDL_WINDOWS));
    EXPECT_EQ(program->closeAndWait(), 0);
}

// The list and the tree show the folder, and opening a folder in the list moves both; a click
// into the path box brings them back.
VIRELDO_SCENARIO_WITHIN(path_box_click_brings_panes_back, RealProgram.open_folder_by_double_click_and_enter)
VIRELDO_SCENARIO(open_folder_by_double_click_and_enter)
{
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    const testsupport::WinTempFolder content(testsupport::narrow(documents));
    content.mkdir("Alpha");
    content.write("Alpha\\inner.txt", "i");
    content.write("beta.txt", "b");
    const std::wstring contentName = leafOf(content.root());
    const HWND list = controls->list;
    const HWND tree = controls->tree;

    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    std::vector<std::wstring> rows;
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        return std::find(rows.begin(), rows.end(), contentName) != rows.end();
    })) << "the list shows the documents folder with the test's folder in it";
    std::vector<std::wstring> documentsChain = e2e::treeCaretChain(*program, tree);
    ASSERT_FALSE(documentsChain.empty());
    EXPECT_EQ(documentsChain.back(), shellNameOf(CSIDL_PERSONAL)) << "the tree's caret is on the chosen folder";
    EXPECT_EQ(documentsChain.front(), shellNameOf(CSIDL_DESKTOP)) << "below the desktop";

    // A double-click on the folder's row opens it in the list; the tree follows.
    const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), contentName) - rows.begin());
    e2e::send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    const RECT label = e2e::listLabelRect(*program, list, row);
    ASSERT_LT(label.left, label.right);
    SetForegroundWindow(program->window());
    e2e::doubleClickAt(list, {label.left + 4, (label.top + label.bottom) / 2});
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(rows = e2e::listRows(*program, list), {L"Alpha", L"beta.txt"}); }))
        << "folders first; shown: " << rows.size() << " rows";
    std::vector<std::wstring> expected = documentsChain;
    expected.push_back(contentName);
    std::vector<std::wstring> chain;
    EXPECT_TRUE(RunningProgram::waitFor([&] { return (chain = e2e::treeCaretChain(*program, tree)) == expected; }))
        << "the tree's caret: " << testsupport::narrow(chain.empty() ? L"(none)" : chain.back());

    // Enter on a selected folder row opens it too; Backspace goes back up, the tree with it.
    const RECT alpha = e2e::listLabelRect(*program, list, 0);
    e2e::clickAt(list, {alpha.left + 4, (alpha.top + alpha.bottom) / 2});
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0; }));
    e2e::postKey(list, VK_RETURN);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"inner.txt"}); }));
    expected.push_back(L"Alpha");
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChain(*program, tree) == expected; }));
    e2e::postKey(list, VK_BACK);
    EXPECT_TRUE(RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, list), {L"Alpha", L"beta.txt"}); }));
    expected.pop_back();
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChain(*program, tree) == expected; }));

    // Browsing leaves the path box as it was; a click into it brings both panes back.
    EXPECT_EQ(e2e::textOf(pathBox), apptest::expectedPathBoxText(CSIDL_PERSONAL));
    SetForegroundWindow(program->window());
    e2e::clickAt(pathBox, {40, 8});
    EXPECT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChain(*program, tree) == documentsChain; }));
    EXPECT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        return std::find(rows.begin(), rows.end(), contentName) != rows.end();
    }));
    EXPECT_EQ(program->closeAndWait(), 0);
}

// Backspace in the selector: the list-index error in the system's message box, titled from the
// program file's name.
VIRELDO_SCENARIO_TEST(RealProgramError, error_box_read_and_dismissed)
{
    // The title is the file's name without its extension, every letter after the first in lower
    // case: the build's vireldo.exe is titled "vireldo", a VIRELDO.EXE "Vireldo".
    const struct {
        const wchar_t *fileName;
        const wchar_t *title;
    } cases[] = {{L"VIRELDO.EXE", L"Vireldo"}, {L"vireldo.exe", L"vireldo"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testsupport::narrow(c.fileName));
        testsupport::WinTempFolder folder;
        RunningProgram program(testsupport::widen(folder.root()), -1, c.fileName);
        ASSERT_NE(program.window(), nullptr);
        const ProgramControls controls(program);
        ASSERT_TRUE(controls.complete());
        EXPECT_EQ(e2e::textOf(program.window()), L"Vireldo") << "the window's own caption is fixed";
        // (On the way to a longer name lie CSIDL_PERSONAL and CSIDL_PRINTERS, each a choice of
        // its own while the characters arrive; CSIDL_WINDOWS lies clear of them.)
        controls.typeIntoSelector(L"CSIDL_W");
        ASSERT_TRUE(controls.valueLabelReads(L"$24 / 36"));
        const std::wstring path = e2e::textOf(controls.pathBox);
        e2e::postKey(controls.field, VK_BACK);
        const HWND box = program.topLevel(L"#32770", 10000);
        ASSERT_NE(box, nullptr) << "the error box";
        EXPECT_EQ(e2e::textOf(box), c.title);
        EXPECT_EQ(e2e::textOf(GetDlgItem(box, 0xFFFF)), L"Listenindex \u00FCberschreitet das Maximum (-1)");
        EXPECT_FALSE(IsWindowEnabled(program.window())) << "the box keeps the window from input";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(RunningProgram::waitFor([&] { return !IsWindow(box); }));
        EXPECT_TRUE(IsWindowEnabled(program.window()));
        EXPECT_EQ(e2e::textOf(controls.field), L"CSIDL_W");
        EXPECT_EQ(e2e::textOf(controls.pathBox), path);
        EXPECT_EQ(e2e::textOf(controls.valueLabel), L"$24 / 36");
        EXPECT_EQ(program.closeAndWait(), 0);
    }
}

TEST(RealProgramStart, TheShowStateOfTheStartCounts)
{
    const struct {
        int showCommand;
        bool zoomed;
        bool iconic;
    } cases[] = {
        {SW_SHOWMAXIMIZED, true, false},
        {SW_SHOWMINNOACTIVE, false, true},
        {SW_SHOWNORMAL, false, false},
        {SW_SHOWMINIMIZED, false, false}, // any other state: the normal one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.showCommand);
        testsupport::WinTempFolder folder;
        RunningProgram program(testsupport::widen(folder.root()), c.showCommand);
        ASSERT_NE(program.window(), nullptr);
        EXPECT_TRUE(RunningProgram::waitFor([&] {
            return (IsZoomed(program.window()) != FALSE) == c.zoomed && (IsIconic(program.window()) != FALSE) == c.iconic;
        }));
        EXPECT_EQ(program.closeAndWait(), 0);
    }
}

TEST(RealProgramFile, CarriesItsIconManifestAndVersionRecordWithTheMakersTexts)
{
    wchar_t here[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, here, MAX_PATH);
    std::wstring path(here);
    path.resize(path.find_last_of(L'\\') + 1);
    path += L"" VIRELDO_PROGRAM_BESIDE;

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));
    const auto value = [&](const wchar_t *name) {
        void *text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040704E4\\") + name;
        if (!VerQueryValueW(record.data(), key.c_str(), &text, &length) || !text)
            return std::wstring(L"(missing)");
        return std::wstring(static_cast<const wchar_t *>(text));
    };
    EXPECT_EQ(value(L"ProductName"), L"Vireldo");
    EXPECT_EQ(value(L"FileVersion"), L"1.0.0.0");
    EXPECT_EQ(value(L"ProductVersion"), L"1.0.0.0");
    EXPECT_EQ(value(L"CompanyName"), wide(buildsettings::MakerName));
    EXPECT_EQ(value(L"Comments"), wide(buildsettings::WebAddress));
    EXPECT_EQ(value(L"LegalCopyright"), wide(buildsettings::MakerNotice)) << "the notice's \u00A9 survives";
    for (const wchar_t *empty : {L"FileDescription", L"InternalName", L"LegalTrademarks", L"OriginalFilename"})
        EXPECT_EQ(value(empty), L"") << empty;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0407);
    EXPECT_EQ(translation[1], 1252);

    HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(FindResourceW(file, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr) << "the icon MAINICON";
    HRSRC manifest = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    const auto *text = static_cast<const char *>(LockResource(LoadResource(file, manifest)));
    const std::string content(text, SizeofResource(file, manifest));
    EXPECT_NE(content.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(content.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(content.find("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"), std::string::npos);
    FreeLibrary(file);
}
