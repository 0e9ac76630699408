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
                  nullptr);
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
