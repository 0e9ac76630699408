#include "shell/FolderWatch.h"

#include "shell/Utf16.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

namespace shell {
namespace {

constexpr DWORD kSettleMs = 30;
constexpr ULONGLONG kMaxHoldBackMs = 300;

// Sizes and times too: a row shows what the disk holds.
constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE
                          | FILE_NOTIFY_CHANGE_LAST_WRITE;

// The folders that hold the folder and each folder above it: a sub-folder of one taking a new
// name or going may be the folder's own way. "C:\a\b" → "C:\a", "C:\".
std::vector<std::string> holdersOf(const std::string &path)
{
    std::vector<std::string> holders;
    if (path.size() < 3 || path[1] != ':')
        return holders;
    for (std::size_t at = path.find_last_of("\\/"); at != std::string::npos && at >= 2;
         at = at == 0 ? std::string::npos : path.find_last_of("\\/", at - 1)) {
        std::string holder = path.substr(0, at);
        if (holder.size() == 2)
            holder += '\\';
        if (holder.size() >= 3)
            holders.push_back(std::move(holder));
        if (at == 2)
            break;
    }
    return holders;
}

} // namespace

struct FolderWatch::Platform {
    // Closed by the watching thread when the folder goes; read by isWatching() on any thread.
    std::atomic<HANDLE> change{INVALID_HANDLE_VALUE};
    std::vector<HANDLE> holders; // the folders above, for names of folders only
    HANDLE wakeEvent = nullptr;
    Renames renames; // the system's change handles do not tell names

    ~Platform()
    {
        if (change != INVALID_HANDLE_VALUE)
            FindCloseChangeNotification(change);
        for (HANDLE holder : holders)
            FindCloseChangeNotification(holder);
        if (wakeEvent)
            CloseHandle(wakeEvent);
    }
};

FolderWatch::FolderWatch(const std::string &folderPath)
    : platform_(std::make_unique<Platform>())
{
    platform_->wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (folderPath.empty())
        return;
    platform_->change = FindFirstChangeNotificationW(utf16FromUtf8<wchar_t>(folderPath).c_str(), FALSE, kFilter);
    if (platform_->change == INVALID_HANDLE_VALUE)
        return;
    for (const std::string &holder : holdersOf(folderPath)) {
        if (platform_->holders.size() + 2 >= MAXIMUM_WAIT_OBJECTS)
            break;
        const HANDLE h = FindFirstChangeNotificationW(utf16FromUtf8<wchar_t>(holder).c_str(), FALSE,
                                                      FILE_NOTIFY_CHANGE_DIR_NAME);
        if (h != INVALID_HANDLE_VALUE)
            platform_->holders.push_back(h);
    }
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::isWatching() const
{
    return platform_->change != INVALID_HANDLE_VALUE;
}

const FolderWatch::Renames &FolderWatch::renames() const
{
    return platform_->renames;
}

FolderWatch::Outcome FolderWatch::waitForChange()
{
    Platform &p = *platform_;
    if (!isWatching()) {
        WaitForSingleObject(p.wakeEvent, INFINITE);
        return Outcome::Woken;
    }
    // wake, the folder, then the folders above.
    std::vector<HANDLE> handles{p.wakeEvent, p.change};
    handles.insert(handles.end(), p.holders.begin(), p.holders.end());
    const DWORD count = static_cast<DWORD>(handles.size());
    DWORD r = WaitForMultipleObjects(count, handles.data(), FALSE, INFINITE);
    if (r == WAIT_OBJECT_0 || r < WAIT_OBJECT_0 + 1 || r >= WAIT_OBJECT_0 + count)
        return Outcome::Woken;
    bool contents = false;
    const ULONGLONG first = GetTickCount64();
    for (;;) {
        const DWORD signalled = r - WAIT_OBJECT_0;
        if (signalled == 1) {
            contents = true;
            if (!FindNextChangeNotification(p.change)) {
                FindCloseChangeNotification(p.change); // the folder is gone
                p.change = INVALID_HANDLE_VALUE;
                break;
            }
        } else if (!FindNextChangeNotification(handles[signalled])) {
            // A folder above went, and the folder with it: the panes look where it is now and
            // watch it afresh.
            contents = true;
            break;
        }
        if (GetTickCount64() - first >= kMaxHoldBackMs)
            break;
        r = WaitForMultipleObjects(count, handles.data(), FALSE, kSettleMs);
        if (r == WAIT_OBJECT_0)
            return Outcome::Woken;
        if (r < WAIT_OBJECT_0 + 1 || r >= WAIT_OBJECT_0 + count)
            break;
    }
    return contents ? Outcome::Changed : Outcome::PlaceChanged;
}

void FolderWatch::wake()
{
    if (platform_->wakeEvent)
        SetEvent(platform_->wakeEvent);
}

} // namespace shell
