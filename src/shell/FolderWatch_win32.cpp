/*
 * Waits on a Win32 change notification for one folder, together with an event that other threads
 * can signal. The constructor opens both handles, waitForChange() blocks on the pair and wake()
 * sets the event. After a first change the wait re-arms the notification and goes on until the
 * folder falls quiet or the hold-back limit is reached. If re-arming fails, the notification is
 * closed and later waits block on the event alone.
 */
#include "shell/FolderWatch.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace shell {
namespace {

constexpr DWORD kSettleMs = 30;
constexpr ULONGLONG kMaxHoldBackMs = 300;

std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

} // namespace

struct FolderWatch::Platform {
    // Closed by the watching thread when the folder goes; read by isWatching() on any thread.
    std::atomic<HANDLE> change{INVALID_HANDLE_VALUE};
    HANDLE wakeEvent = nullptr;

    // The watching thread must have left waitForChange() by now, because these handles must not be
    // closed during a wait.
    ~Platform()
    {
        if (change != INVALID_HANDLE_VALUE)
            FindCloseChangeNotification(change);
        if (wakeEvent)
            CloseHandle(wakeEvent);
    }
};

FolderWatch::FolderWatch(const std::string &folderPath)
    : platform_(std::make_unique<Platform>())
{
    // Manual reset, and nothing here resets it: that is what makes wake() sticky.
    platform_->wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!folderPath.empty())
        platform_->change = FindFirstChangeNotificationW(widen(folderPath).c_str(), FALSE,
                                                         FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::isWatching() const
{
    return platform_->change != INVALID_HANDLE_VALUE;
}

FolderWatch::Outcome FolderWatch::waitForChange()
{
    Platform &p = *platform_;
    if (!isWatching()) {
        WaitForSingleObject(p.wakeEvent, INFINITE);
        return Outcome::Woken;
    }
    HANDLE handles[2] = {p.wakeEvent, p.change};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
        return Outcome::Woken;
    const ULONGLONG first = GetTickCount64();
    for (;;) {
        // Re-arms the handle, which would otherwise stay signalled and end the next wait at once.
        // Done before the time check, so that the handle is also armed when the loop ends there.
        if (!FindNextChangeNotification(p.change)) {
            FindCloseChangeNotification(p.change); // the folder is gone
            p.change = INVALID_HANDLE_VALUE;
            break;
        }
        if (GetTickCount64() - first >= kMaxHoldBackMs)
            break;
        const DWORD r = WaitForMultipleObjects(2, handles, FALSE, kSettleMs);
        // A wake during the burst wins; the change already seen is not reported.
        if (r == WAIT_OBJECT_0)
            return Outcome::Woken;
        if (r != WAIT_OBJECT_0 + 1)
            break;
    }
    return Outcome::Changed;
}

void FolderWatch::wake()
{
    if (platform_->wakeEvent)
        SetEvent(platform_->wakeEvent);
}

} // namespace shell
