// Times one way of listing a big folder, in a fresh process each run (run.sh interleaves them):
//   floor     a bare FindFirstFileW / FindNextFileW loop over the folder: what any listing pays
//   ours      TShellListView on a shown form: from setting the folder until its rows are in (every
//             entry, sorted) and the first screen is painted with its texts and icons; icons_ms:
//             from setting the folder until the first screen's rows have the icons of their own
//             items (folders, programs), which the list looks up beside the GUI thread
//   selectall the same list with a change handler that runs the message pump, as the program's
//             own does: from Ctrl+A on the focused list until every message it caused is handled;
//             entries is then the number of change reports the handler had
// Prints one line: mode, entries, ms, the longest wait of a task posted to the GUI thread every
// 5 ms while the list reads and paints (the longest the window stood still), and bytes per entry
// (growth of the process's private memory / entries).
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/win32/ShellListPeer.h"
#include "shell/Namespace.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long privateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters), sizeof counters);
    // Wine leaves the private usage at 0; its page file usage is the same figure there.
    return static_cast<long>(counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage);
}

void report(const char *mode, long entries, double ms, double freezeMs, long bytes, double iconsMs = -1)
{
    std::printf("mode=%s entries=%ld ms=%.1f freeze_ms=%.1f bytes_per_entry=%.1f", mode, entries, ms, freezeMs,
                entries > 0 ? double(bytes) / double(entries) : 0.0);
    if (iconsMs >= 0)
        std::printf(" icons_ms=%.1f", iconsMs);
    std::printf("\n");
}

std::wstring wideOf(const char *text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

int runFloor(const std::wstring &folder)
{
    const long before = privateBytes();
    const Clock::time_point start = Clock::now();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 1;
    long entries = 0;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            ++entries;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    const double ms = msSince(start);
    report("floor", entries, ms, ms, privateBytes() - before);
    return 0;
}

// Posts a task to the GUI thread every 5 ms; each measures how long it waited to run.
class FreezeProbe
{
public:
    FreezeProbe()
        : thread_([this] {
            while (!stop_) {
                const Clock::time_point posted = Clock::now();
                framework::Application()->post([this, posted] {
                    const double waited = msSince(posted);
                    std::lock_guard hold(lock_);
                    longest_ = std::max(longest_, waited);
                });
                Sleep(5);
            }
        })
    {
    }
    ~FreezeProbe() { finish(); }
    FreezeProbe(const FreezeProbe &) = delete;
    FreezeProbe &operator=(const FreezeProbe &) = delete;

    double finish()
    {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
            framework::Application()->ProcessMessages(); // the last probes report
        }
        std::lock_guard hold(lock_);
        return longest_;
    }

private:
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    double longest_ = 0;
    std::thread thread_;
};

int runOurs(int argc, char **argv, const std::string &folder)
{
    OleInitialize(nullptr);
    int status = 0;
    {
        framework::TApplication application(argc, argv);
        framework::TForm form;
        form.setClientSize(800, 600);
        auto *list = new framework::TShellListView(&form);
        list->setBounds(0, 0, 800, 600);
        list->loaded();
        list->waitForRows();
        form.Show();
        application.ProcessMessages();
        const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(folder);
        if (!id)
            return 1;
        const HWND window = reinterpret_cast<HWND>(list->Handle());
        const long before = privateBytes();

        FreezeProbe probe;
        const Clock::time_point start = Clock::now();
        list->setFolder(*id);
        while (list->isReading() || list->rows().rowCount() == 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            application.ProcessMessages();
        }
        UpdateWindow(window); // the first screen, with its texts and icons
        const double ms = msSince(start);
        const double freeze = probe.finish();

        // The icons' lookups were asked for while the first screen was painted.
        const auto &peer = dynamic_cast<const framework::win32::ShellListPeer &>(*list->listPeer());
        while (!peer.iconsSettled() && msSince(start) < 120000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            application.ProcessMessages();
        }
        const double iconsMs = peer.iconsSettled() ? msSince(start) : -1;

        // What the screen shows is what the rows hold.
        wchar_t text[MAX_PATH] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(window, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
        const std::string first = list->rows().displayName(0);
        if (wideOf(first.c_str()) != text) {
            std::fprintf(stderr, "the first row shows something else than the rows hold\n");
            status = 1;
        }
        report("ours", list->rows().rowCount(), ms, freeze, privateBytes() - before, iconsMs);
    }
    OleUninitialize();
    return status;
}

int runSelectAll(int argc, char **argv, const std::string &folder)
{
    OleInitialize(nullptr);
    int status = 0;
    {
        framework::TApplication application(argc, argv);
        framework::TForm form;
        form.setClientSize(800, 600);
        auto *list = new framework::TShellListView(&form);
        list->setBounds(0, 0, 800, 600);
        list->loaded();
        list->waitForRows();
        form.Show();
        application.ProcessMessages();
        const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(folder);
        if (!id)
            return 1;
        list->setFolder(*id);
        list->waitForRows();
        application.ProcessMessages();
        const HWND window = reinterpret_cast<HWND>(list->Handle());
        SetForegroundWindow(reinterpret_cast<HWND>(form.Handle()));
        SetFocus(window);
        application.ProcessMessages();
        long reports = 0;
        list->OnChange = [&](framework::TObject *, framework::TListItem *, framework::TItemChange) {
            ++reports;
            framework::Application()->ProcessMessages();
        };

        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] |= 0x80;
        SetKeyboardState(keys);
        FreezeProbe probe;
        const Clock::time_point start = Clock::now();
        PostMessageW(window, WM_KEYDOWN, 'A', 1);
        PostMessageW(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u));
        const auto allSelected = [&] {
            return SendMessageW(window, LVM_GETSELECTEDCOUNT, 0, 0) == list->rows().rowCount();
        };
        while (!(allSelected() && reports > 0) && msSince(start) < 60000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            application.ProcessMessages();
        }
        const double ms = msSince(start);
        const double freeze = probe.finish();
        keys[VK_CONTROL] &= 0x7F;
        SetKeyboardState(keys);
        if (!allSelected()) {
            std::fprintf(stderr, "not every row is selected\n");
            status = 1;
        }
        report("selectall", reports, ms, freeze, 0);
    }
    OleUninitialize();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: listpane_win_bench floor|ours|selectall FOLDER\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "floor")
        return runFloor(wideOf(argv[2]));
    if (mode == "ours")
        return runOurs(argc, argv, argv[2]);
    if (mode == "selectall")
        return runSelectAll(argc, argv, argv[2]);
    return 2;
}
