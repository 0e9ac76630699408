// The real vireldo.exe with a folder it shows on a mount that stops answering: hangfs
// (tests/hang), a FUSE file system of the Linux side whose calls wait while a control file says
// so. Wine shows the Linux file system as Z:, so the mount and its control files are folders
// here. ctest HangCasesWindows runs these cases under tests/hang/with-hangfs, which mounts it
// and names it in VIRELDO_HANG_DIR; without that, they skip.
//
// While the mount hangs, the window must answer within 200 ms (a WM_NULL sent with
// SMTO_ABORTIFHUNG: its GUI thread takes it only from its message loop), and closing it must end
// the process with exit code 0 within 2 s. A case the program fails today says why
// (kFailsToday...); it must go on failing, and fails once it passes, so that whoever mends it
// marks it passing (nullptr) and it stays so.
#include "ExpectedPathBox.h"
#include "RealProgram.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kAnswerMs = 200;
constexpr DWORD kCloseMs = 2000;

// The mount with_hangfs made, through Z:.
class HangMount
{
public:
    static std::optional<HangMount> given()
    {
        wchar_t unixPath[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"VIRELDO_HANG_DIR", unixPath, MAX_PATH) == 0 || unixPath[0] != L'/')
            return std::nullopt;
        std::wstring dos = std::wstring(L"Z:") + unixPath;
        for (wchar_t &c : dos) {
            if (c == L'/')
                c = L'\\';
        }
        return HangMount(dos);
    }
    ~HangMount() { release(); }
    HangMount(HangMount &&) = default;
    HangMount &operator=(HangMount &&) = default;

    // What the mount shows, written beside it so that no call passes the mount.
    std::wstring backing(const std::wstring &name) const { return dir_ + L"\\backing\\" + name; }
    std::wstring mount() const { return dir_ + L"\\mnt"; }
    // A folder off the mount, holding to-mnt, a symbolic link to the mount.
    std::wstring beside(const std::wstring &name = {}) const { return dir_ + L"\\beside" + (name.empty() ? L"" : L"\\" + name); }

    void hang() const
    {
        const HANDLE file = CreateFileW(control(L"hang").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    void release() const
    {
        if (!dir_.empty())
            DeleteFileW(control(L"hang").c_str());
    }
    // How many calls wait on the mount now (hangfs's `waiting`, first line).
    int waiting() const
    {
        std::ifstream in(testsupport::narrow(control(L"waiting")));
        int count = 0;
        in >> count;
        return count;
    }
    // The calls waiting on the mount, as hangfs lists them, for a failure's message.
    std::string waitingCalls() const
    {
        std::ifstream in(testsupport::narrow(control(L"waiting")));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Whether a call comes to wait on the mount within ms: the program's call has reached it.
    bool held(int ms = 5000) const
    {
        return RunningProgram::waitFor([&] { return waiting() > 0; }, ms);
    }

private:
    explicit HangMount(std::wstring dir)
        : dir_(std::move(dir))
    {
    }
    std::wstring control(const std::wstring &name) const { return dir_ + L"\\control\\" + name; }

    std::wstring dir_;
};

INPUT keyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT mouseInput(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// The window answers a WM_NULL within withinMs, one after another, for forMs.
::testing::AssertionResult answers(HWND window, int withinMs = kAnswerMs, int forMs = 1000)
{
    const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
    int pings = 0;
    double slowest = 0;
    do {
        const auto sent = std::chrono::steady_clock::now();
        DWORD_PTR result = 0;
        ++pings;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(withinMs), &result))
            return ::testing::AssertionFailure() << "WM_NULL " << pings << " went unanswered for " << withinMs << " ms";
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < stop);
    return ::testing::AssertionSuccess() << pings << " answered, the slowest in " << slowest << " ms";
}

// What a case found, held against what it is to find: it passes, or, failing today for the
// reason given, it fails.
void expectOutcome(bool passed, const std::string &found, const char *failsToday)
{
    if (!failsToday) {
        EXPECT_TRUE(passed) << found;
        return;
    }
    EXPECT_FALSE(passed) << "passes now, though marked failing today (" << failsToday << "): mark it passing; " << found;
    if (!passed)
        std::printf("expected to fail today (%s): %s\n", failsToday, found.c_str());
}

class HungCases : public RealProgram
{
protected:
    void SetUp() override
    {
        mount = HangMount::given();
        if (!mount)
            GTEST_SKIP() << "no hung-disk mount: ctest HangCasesWindows runs this under tests/hang/with-hangfs";
        RealProgram::SetUp();
    }
    void TearDown() override
    {
        if (mount)
            mount->release(); // before the program is ended, if it still runs
        RealProgram::TearDown();
    }

    static void writeFile(const std::wstring &path)
    {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << testsupport::narrow(path);
        CloseHandle(file);
    }
    void writeBacking(const std::wstring &name) const { writeFile(mount->backing(name)); }

    // Pastes a path into the path box, as a user does; waits up to waitMs for the window to take it.
    void pastePath(const std::wstring &path, UINT waitMs = 5000) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(pathBox, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, waitMs, &result);
        SendMessageTimeoutW(pathBox, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG,
                            waitMs, &result);
    }

    bool listShows(const std::vector<std::wstring> &rows, int withinMs) const
    {
        return RunningProgram::waitFor([&] { return rowsAre(e2e::listRows(*program, controls->list), rows); }, withinMs);
    }

    // Shows a folder in the panes as a user who pastes its path into the path box does.
    ::testing::AssertionResult show(const std::wstring &path, const std::vector<std::wstring> &rows) const
    {
        pastePath(path);
        std::vector<std::wstring> shown;
        if (!RunningProgram::waitFor([&] { return rowsAre(shown = e2e::listRows(*program, controls->list), rows); }, 20000))
            return ::testing::AssertionFailure() << "the list shows " << shown.size() << " rows, not those of " << testsupport::narrow(path);
        return ::testing::AssertionSuccess();
    }

    // Closes the window as the user does; the process's exit code, or -1 when it did not end
    // within kCloseMs.
    long closeWithin() const
    {
        PostMessageW(program->window(), WM_CLOSE, 0, 0);
        if (WaitForSingleObject(program->process(), kCloseMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(program->process(), &code);
        return static_cast<long>(code);
    }

    // Whether Wine's server sees what the mount holds: it opens the files its programs ask for,
    // and one started before with-hangfs made the mount (scripts/test-windows keeps one for the
    // whole run) lives outside the mount's namespace, where the mount point is an empty folder.
    // A listing of the mount asks it; a stat of an entry through a link does not.
    bool serverSeesTheMount(const std::wstring &name) const
    {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((mount->mount() + L"\\" + name).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        FindClose(search);
        return true;
    }

    // Clicks the list at a point, as a user does: then row (-1: none) is selected and the list
    // has the keyboard.
    void clickList(POINT at, int row) const
    {
        e2e::clickAt(controls->list, at);
        ASSERT_TRUE(RunningProgram::waitFor([&] {
            return static_cast<int>(e2e::send(controls->list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) == row
                && program->focus() == controls->list;
        })) << "row " << row << " selected, the list focused";
    }
    // Presses key with modifier held, as a user types it.
    static void pressKeys(WORD modifier, WORD key)
    {
        const auto send = [](WORD virtualKey, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = virtualKey;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            SendInput(1, &input, sizeof input);
        };
        send(modifier, false);
        send(key, false);
        send(key, true);
        send(modifier, true);
        Sleep(50);
    }
    // A row whose item lies on the hung mount, chosen while it answered: the mount is shown
    // through the link beside it (Wine lists the mount point itself as empty), a file of it
    // selected by a click, and every read the showing made (the rows' details and icons) has
    // come back.
    // Returns the row's index (-1 with a failure recorded).
    int chooseRowOnMount()
    {
        writeBacking(L"on-mount.txt"); // beside what earlier cases left on the mount
        pastePath(mount->beside(L"to-mnt"));
        int row = -1;
        const bool listed = RunningProgram::waitFor([&] {
            const std::vector<std::wstring> rows = e2e::listRows(*program, controls->list);
            const auto found = std::find(rows.begin(), rows.end(), L"on-mount.txt");
            row = found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
            return row >= 0;
        }, 20000);
        EXPECT_TRUE(listed) << "the mount, shown through the link beside it, lists on-mount.txt";
        if (!listed)
            return -1;
        SetForegroundWindow(program->window());
        e2e::clickAt(controls->list, e2e::listRowPoint(*program, controls->list, row));
        EXPECT_TRUE(RunningProgram::waitFor([&] {
            return e2e::listSelectedRows(controls->list) == std::vector<int>{row} && program->focus() == controls->list;
        })) << "the click selects the row and gives the list the keyboard";
        EXPECT_TRUE(RunningProgram::waitFor([&] { return mount->waiting() == 0; })) << mount->waitingCalls();
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // what the selection asks, settled
        return row;
    }
    // Closes whatever the program shows over its window (a menu, a property sheet) and the
    // window itself; the exit code as closeWithin gives it.
    long closeAll() const
    {
        const INPUT escape[] = {keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true)};
        SendInput(2, const_cast<INPUT *>(escape), sizeof(INPUT));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return closeWithin();
    }

    std::optional<HangMount> mount;
};

} // namespace

// The list reads the shown folder again (F5) while the mount hangs; closing then ends the program
// at once, the stuck read abandoned. The folder lies beside the mount and holds a link to it: the
// read waits on the link's target, and nothing else the window does reaches the mount. (With the
// mount itself shown, F5 sometimes asks it on the GUI thread: the window freezes.)
TEST_F(HungCases, close_while_list_reads_hung_folder)
{
    writeBacking(L"inside.txt");
    writeFile(mount->beside(L"one.txt"));
    ASSERT_TRUE(show(mount->beside(), {L"to-mnt", L"one.txt"}));
    mount->hang();
    SetForegroundWindow(program->window());
    e2e::postKey(controls->list, VK_F5);
    ASSERT_TRUE(mount->held()) << "F5's read reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    const long code = closeWithin();
    expectOutcome(answered && code == 0,
                  std::string("the window: ") + answered.message() + "; closing it: exit code " + std::to_string(code)
                      + " (-1: still running after 2 s); waiting on the mount: " + waiting,
                  nullptr);
}

// Ctrl+V in the list showing the hung mount: whether its folder takes new items asks the mount.
// The window answers meanwhile, and the file arrives once the mount answers.
TEST_F(HungCases, paste_with_keys_into_hung_folder)
{
    // A folder of its own on the mount: the cases share the mount, and other cases' files in it.
    ASSERT_TRUE(CreateDirectoryW(mount->backing(L"pasted").c_str(), nullptr));
    writeBacking(L"pasted\\inside.txt");
    if (!serverSeesTheMount(L"pasted\\inside.txt"))
        GTEST_SKIP() << "Wine's server runs outside the mount's namespace: run it under tests/hang/with-hangfs alone";
    writeFile(mount->beside(L"one.txt"));
    ASSERT_TRUE(show(mount->beside(), {L"to-mnt", L"one.txt"}));
    SetForegroundWindow(program->window());
    ASSERT_NO_FATAL_FAILURE(clickList(e2e::listRowPoint(*program, controls->list, 1), 1)); // one.txt
    pressKeys(VK_CONTROL, 'C');
    ASSERT_TRUE(show(mount->mount() + L"\\pasted", {L"inside.txt"}));
    RECT area{};
    GetClientRect(controls->list, &area);
    ASSERT_NO_FATAL_FAILURE(clickList({area.right / 2, area.bottom - 8}, -1)); // below the rows: none selected
    mount->hang();
    pressKeys(VK_CONTROL, 'V');
    ASSERT_TRUE(mount->held()) << "the paste's question reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    mount->release();
    const bool pasted = RunningProgram::waitFor(
        [&] { return GetFileAttributesW(mount->backing(L"pasted\\one.txt").c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
    const HWND box = pasted ? nullptr : program->topLevel(L"#32770", 0);
    expectOutcome(answered && pasted,
                  std::string("the window: ") + answered.message() + "; pasted once the mount answered: "
                      + (pasted ? "yes" : "no") + "; waiting on the mount: " + waiting
                      + (box ? "; a box says: " + testsupport::narrow(e2e::textOf(GetDlgItem(box, 0xFFFF))) : std::string()),
                  nullptr);
}

// Enter on a file of the hung mount: which program opens it is the shell's to find, and the shell
// reads the file for it. The window answers meanwhile; once the mount answers, the shell's answer
// (no program for this type) shows in the error box.
TEST_F(HungCases, open_file_on_hung_mount)
{
    ASSERT_TRUE(CreateDirectoryW(mount->backing(L"opened").c_str(), nullptr)); // as above
    writeBacking(L"opened\\data.vireldo-no-such-type");
    if (!serverSeesTheMount(L"opened\\data.vireldo-no-such-type"))
        GTEST_SKIP() << "Wine's server runs outside the mount's namespace: run it under tests/hang/with-hangfs alone";
    ASSERT_TRUE(show(mount->mount() + L"\\opened", {L"data.vireldo-no-such-type"}));
    SetForegroundWindow(program->window());
    ASSERT_NO_FATAL_FAILURE(clickList(e2e::listRowPoint(*program, controls->list, 0), 0));
    mount->hang();
    e2e::postKey(controls->list, VK_RETURN);
    ASSERT_TRUE(mount->held()) << "opening the file reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    mount->release();
    const HWND box = program->topLevel(L"#32770", 20000);
    const std::wstring said = box ? e2e::textOf(GetDlgItem(box, 0xFFFF)) : std::wstring();
    if (box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        RunningProgram::waitFor([&] { return !IsWindow(box); });
    }
    expectOutcome(answered && !said.empty(),
                  std::string("the window: ") + answered.message() + "; once the mount answered the box said: "
                      + testsupport::narrow(said) + "; waiting on the mount: " + waiting,
                  nullptr);
}

// A folder holding a link into the hung mount opens at once with its entries, the link's among
// them, though what the link leads to does not answer.
TEST_F(HungCases, folder_with_link_into_hung_mount_lists_at_once)
{
    writeBacking(L"inside.txt");
    writeFile(mount->beside(L"one.txt"));
    mount->hang();
    pastePath(mount->beside(), kAnswerMs);
    ASSERT_TRUE(mount->held()) << "opening the folder reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const bool listed = answered && listShows({L"to-mnt", L"one.txt"}, 5000);
    const std::string waiting = mount->waitingCalls();
    mount->release();
    EXPECT_TRUE(listShows({L"to-mnt", L"one.txt"}, 20000)) << "the folder lists once the mount answers";
    expectOutcome(answered && listed,
                  std::string("the window: ") + answered.message() + "; listed while hung: " + (listed ? "yes" : "no")
                      + "; waiting on the mount: " + waiting,
                  "opening the folder follows the link into the hung mount on the GUI thread (the Windows tree reads its"
                  " folders there)");
}

// The Documents folder (CSIDL_PERSONAL) is the hung mount: choosing it asks the shell, which
// waits on the mount. The window answers meanwhile, with the choice in the selector and nothing
// else written, and shows the folder's path once the mount answers.
// The user's Documents, as the shell reads it at every question, is the mount while it lives.
class DocumentsOnTheMount
{
public:
    explicit DocumentsOnTheMount(const std::wstring &folder)
    {
        const wchar_t *const key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &folders_) != ERROR_SUCCESS)
            return;
        hadValue_ = RegQueryValueExW(folders_, L"Personal", nullptr, &savedType_, reinterpret_cast<BYTE *>(saved_),
                                     &savedSize_) == ERROR_SUCCESS;
        set_ = RegSetValueExW(folders_, L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(folder.c_str()),
                              static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ~DocumentsOnTheMount()
    {
        if (!folders_)
            return;
        if (hadValue_)
            RegSetValueExW(folders_, L"Personal", 0, savedType_, reinterpret_cast<const BYTE *>(saved_), savedSize_);
        else
            RegDeleteValueW(folders_, L"Personal");
        RegCloseKey(folders_);
    }
    DocumentsOnTheMount(const DocumentsOnTheMount &) = delete;
    DocumentsOnTheMount &operator=(const DocumentsOnTheMount &) = delete;
    bool set() const { return set_; }

private:
    HKEY folders_ = nullptr;
    wchar_t saved_[MAX_PATH] = {};
    DWORD savedType_ = 0;
    DWORD savedSize_ = sizeof saved_;
    bool hadValue_ = false;
    bool set_ = false;
};

TEST_F(HungCases, choose_documents_on_hung_mount)
{
    const DocumentsOnTheMount documents(mount->mount());
    ASSERT_TRUE(documents.set());
    writeBacking(L"letter.txt");

    const std::wstring pathBefore = e2e::textOf(pathBox);
    mount->hang();
    SetForegroundWindow(program->window());
    typeIntoSelector(L"CSIDL_PE"); // P completes to CSIDL_PERSONAL
    ASSERT_TRUE(mount->held()) << "the shell's question reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const std::wstring selectorWhileHung = e2e::textOf(field);
    const std::wstring pathWhileHung = e2e::textOf(pathBox);
    const std::wstring valueWhileHung = e2e::textOf(valueLabel);
    mount->release();
    const std::wstring expected = apptest::expectedPathBoxText(CSIDL_PERSONAL); // the mount, as the shell gives it
    const bool shown = RunningProgram::waitFor([&] {
        return e2e::textOf(pathBox) == expected && e2e::textOf(valueLabel) == L"$05 / 5";
    });
    expectOutcome(answered && selectorWhileHung == L"CSIDL_PERSONAL" && pathWhileHung == pathBefore
                      && valueWhileHung == L"$30 / 48" && shown,
                  std::string("the window: ") + answered.message() + "; while hung the selector read "
                      + testsupport::narrow(selectorWhileHung) + ", the path box " + testsupport::narrow(pathWhileHung)
                      + ", the value label " + testsupport::narrow(valueWhileHung) + "; then the path box "
                      + testsupport::narrow(e2e::textOf(pathBox)) + " and the value label "
                      + testsupport::narrow(e2e::textOf(valueLabel)),
                  nullptr);
}

// Another entry chosen while Documents is asked for on the hung mount: it shows at once, and
// stays shown once the mount answers; the Documents answer is dropped.
TEST_F(HungCases, choose_another_entry_while_documents_hang)
{
    const DocumentsOnTheMount documents(mount->mount());
    ASSERT_TRUE(documents.set());
    mount->hang();
    SetForegroundWindow(program->window());
    typeIntoSelector(L"CSIDL_P"); // its last character completes to CSIDL_PERSONAL
    ASSERT_TRUE(mount->held()) << "the shell's question reaches the hung mount";
    // Typed on once those characters are in: a selection sent now would come before them.
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::textOf(field) == L"CSIDL_PERSONAL"; }));
    typeIntoSelector(L"CSIDL_W"); // CSIDL_WINDOWS, off the mount
    const std::wstring windows = apptest::expectedPathBoxText(CSIDL_WINDOWS);
    const auto showsWindows = [&] {
        return e2e::textOf(field) == L"CSIDL_WINDOWS" && e2e::textOf(valueLabel) == L"$24 / 36"
            && e2e::textOf(pathBox) == windows;
    };
    const bool shownWhileHung = RunningProgram::waitFor(showsWindows);
    const ::testing::AssertionResult answered = answers(program->window());
    mount->release();
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the Documents answer comes, and goes
    const bool stillShown = showsWindows();
    expectOutcome(shownWhileHung && answered && stillShown,
                  std::string("the window: ") + answered.message() + "; the selector " + testsupport::narrow(e2e::textOf(field))
                      + ", the value label " + testsupport::narrow(e2e::textOf(valueLabel)) + ", the path box "
                      + testsupport::narrow(e2e::textOf(pathBox)) + " (shown while hung: " + (shownWhileHung ? "yes" : "no")
                      + ")",
                  nullptr);
}

// Alt+Enter on a file of the hung mount: the shell's property sheet is made on a thread of its
// own, so the window answers while the sheet waits on the mount.
TEST_F(HungCases, properties_of_file_on_hung_mount)
{
    const int row = chooseRowOnMount();
    if (row < 0 || HasFailure())
        return;
    mount->hang();
    const INPUT altEnter[] = {keyInput(VK_MENU, false), keyInput(VK_RETURN, false), keyInput(VK_RETURN, true),
                              keyInput(VK_MENU, true)};
    SendInput(4, const_cast<INPUT *>(altEnter), sizeof(INPUT));
    const bool reached = mount->held();
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    mount->release();
    const long code = closeAll();
    expectOutcome(answered && code == 0,
                  std::string("the window: ") + answered.message() + "; the sheet's read reached the mount: "
                      + (reached ? "yes" : "no") + "; waiting on the mount: " + waiting + "; closing: exit code "
                      + std::to_string(code),
                  nullptr);
}

// A right-click on a file of the hung mount: the shell's menu for it is made on the GUI thread
// (its handlers own windows of that thread), and must not wait on the mount there.
TEST_F(HungCases, context_menu_of_file_on_hung_mount)
{
    const int row = chooseRowOnMount();
    if (row < 0 || HasFailure())
        return;
    mount->hang();
    POINT at = e2e::listRowPoint(*program, controls->list, row);
    ClientToScreen(controls->list, &at);
    const INPUT click[] = {mouseInput(at, 0), mouseInput(at, MOUSEEVENTF_RIGHTDOWN), mouseInput(at, MOUSEEVENTF_RIGHTUP)};
    SendInput(3, const_cast<INPUT *>(click), sizeof(INPUT));
    const bool reached = mount->held(2000);
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    mount->release();
    const bool menuShown = program->topLevel(L"#32768", 5000) != nullptr;
    const long code = closeAll();
    expectOutcome(answered && menuShown && code == 0,
                  std::string("the window: ") + answered.message() + "; the menu's questions reached the mount: "
                      + (reached ? "yes" : "no") + "; waiting on the mount: " + waiting + "; the menu shown after: "
                      + (menuShown ? "yes" : "no") + "; closing: exit code " + std::to_string(code),
                  "the shell's menu for the item is made on the GUI thread (ShellCommands::make: the bind of"
                  " the item's folder, GetUIObjectOf, QueryContextMenu), which waits on the mount");
}

// The tree's node of a link to the hung mount, opened from the keyboard: its sub-folders are read
// while the window goes on (the node keeps its button), and it opens with them once the mount
// answers.
TEST_F(HungCases, tree_opens_link_into_hung_mount_at_once)
{
    ASSERT_TRUE(CreateDirectoryW(mount->backing(L"inner").c_str(), nullptr));
    writeFile(mount->beside(L"one.txt"));
    ASSERT_TRUE(show(mount->beside(), {L"to-mnt", L"one.txt"}));
    const HWND tree = controls->tree;
    SetForegroundWindow(program->window());
    e2e::postKey(tree, VK_RIGHT); // opens the folder's node: the link's node shows
    std::vector<std::wstring> children;
    ASSERT_TRUE(RunningProgram::waitFor(
        [&] { return (children = e2e::treeCaretChildren(*program, tree)) == std::vector<std::wstring>{L"to-mnt"}; }, 10000))
        << children.size() << " children";
    e2e::postKey(tree, VK_DOWN); // to the link's node
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretChain(*program, tree).back() == L"to-mnt"; }, 5000))
        << "the link's node is selected";
    ASSERT_TRUE(RunningProgram::waitFor([&] { return e2e::treeCaretHasButton(*program, tree); }, 5000))
        << "the link's node offers to open";
    mount->hang();
    e2e::postKey(tree, VK_RIGHT);
    ASSERT_TRUE(mount->held()) << "opening the node reaches the hung mount";
    const ::testing::AssertionResult answered = answers(program->window());
    const std::string waiting = mount->waitingCalls();
    mount->release();
    const bool opened = RunningProgram::waitFor(
        [&] { return (children = e2e::treeCaretChildren(*program, tree)) == std::vector<std::wstring>{L"inner"}; }, 5000);
    expectOutcome(answered && opened,
                  std::string("the window: ") + answered.message() + "; once released the node holds "
                      + std::to_string(children.size()) + " children; waiting on the mount while hung: " + waiting,
                  "the tree reads its folders on the GUI thread (ReadWait_win32.cpp), and the shell lists this "
                  "mount to the program as empty (its list shows none of the mount's rows either)");
}
