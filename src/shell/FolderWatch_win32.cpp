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
    // The folder, read for changes with names (ReadDirectoryChangesW, overlapped). Closed by the
    // watching thread when the folder goes; read by isWatching() on any thread.
    std::atomic<HANDLE> folder{INVALID_HANDLE_VALUE};
    OVERLAPPED pending{};
    bool reading = false;
    alignas(DWORD) char buffer[64 * 1024];
    std::vector<HANDLE> holders; // the folders above, for names of folders only
    HANDLE wakeEvent = nullptr;
    Renames renames;
    std::wstring movedOut; // an old name waiting for its new one

    ~Platform()
    {
        closeFolder();
        if (pending.hEvent)
            CloseHandle(pending.hEvent);
        for (HANDLE holder : holders)
            FindCloseChangeNotification(holder);
        if (wakeEvent)
            CloseHandle(wakeEvent);
    }

    // Asks for the next changes; false when the folder cannot be read any more.
    bool read()
    {
        ResetEvent(pending.hEvent);
        reading = ReadDirectoryChangesW(folder, buffer, sizeof buffer, FALSE, kFilter, nullptr, &pending, nullptr);
        return reading;
    }

    void closeFolder()
    {
        const HANDLE h = folder.exchange(INVALID_HANDLE_VALUE);
        if (h == INVALID_HANDLE_VALUE)
            return;
        if (reading) {
            CancelIoEx(h, &pending);
            DWORD ignored = 0;
            GetOverlappedResult(h, &pending, &ignored, TRUE); // the buffer is ours again
            reading = false;
        }
        CloseHandle(h);
    }

    // Takes in what the finished read brought; false when the folder is gone.
    bool collect()
    {
        DWORD bytes = 0;
        reading = false;
        if (!GetOverlappedResult(folder, &pending, &bytes, FALSE))
            return false;
        // No bytes: more changed than the buffer holds; a read of the whole folder follows anyway.
        for (DWORD at = 0; bytes && at + sizeof(FILE_NOTIFY_INFORMATION) <= bytes;) {
            const auto *info = reinterpret_cast<const FILE_NOTIFY_INFORMATION *>(buffer + at);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (info->Action == FILE_ACTION_RENAMED_OLD_NAME) {
                movedOut = name;
            } else if (info->Action == FILE_ACTION_RENAMED_NEW_NAME && !movedOut.empty()) {
                std::string from;
                std::string to;
                appendUtf8(movedOut.data(), movedOut.size(), from);
                appendUtf8(name.data(), name.size(), to);
                renames.emplace_back(std::move(from), std::move(to));
                movedOut.clear();
            }
            if (!info->NextEntryOffset)
                break;
            at += info->NextEntryOffset;
        }
        return read();
    }
};

FolderWatch::FolderWatch(const std::string &folderPath)
    : platform_(std::make_unique<Platform>())
{
    Platform &p = *platform_;
    p.wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    p.pending.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (folderPath.empty() || !p.pending.hEvent)
        return;
    p.folder = CreateFileW(utf16FromUtf8<wchar_t>(folderPath).c_str(), FILE_LIST_DIRECTORY,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (p.folder == INVALID_HANDLE_VALUE)
        return;
    if (!p.read()) {
        p.closeFolder();
        return;
    }
    for (const std::string &holder : holdersOf(folderPath)) {
        if (p.holders.size() + 2 >= MAXIMUM_WAIT_OBJECTS)
            break;
        const HANDLE h = FindFirstChangeNotificationW(utf16FromUtf8<wchar_t>(holder).c_str(), FALSE,
                                                      FILE_NOTIFY_CHANGE_DIR_NAME);
        if (h != INVALID_HANDLE_VALUE)
            p.holders.push_back(h);
    }
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::isWatching() const
{
    return platform_->folder != INVALID_HANDLE_VALUE;
}

const FolderWatch::Renames &FolderWatch::renames() const
{
    return platform_->renames;
}

FolderWatch::Outcome FolderWatch::waitForChange()
{
    Platform &p = *platform_;
    p.renames.clear();
    p.movedOut.clear();
    if (!isWatching()) {
        WaitForSingleObject(p.wakeEvent, INFINITE);
        return Outcome::Woken;
    }
    // wake, the folder's read, then the folders above.
    std::vector<HANDLE> handles{p.wakeEvent, p.pending.hEvent};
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
            if (!p.collect()) {
                p.closeFolder(); // the folder is gone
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
