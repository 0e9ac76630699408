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

    void writeBacking(const std::wstring &name) const
    {
        const HANDLE file = CreateFileW(mount->backing(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << testsupport::narrow(mount->backing(name));
        CloseHandle(file);
    }

    // Shows a folder in the panes as a user who pastes its path into the path box does.
    ::testing::AssertionResult show(const std::wstring &path, const std::vector<std::wstring> &rows) const
    {
        e2e::send(pathBox, EM_SETSEL, 0, -1);
        e2e::send(pathBox, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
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
    const HANDLE file = CreateFileW(mount->beside(L"one.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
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
