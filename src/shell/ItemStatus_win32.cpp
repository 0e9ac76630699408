/*
 * Reads size, time and kind of an item from its Windows file attributes. FolderStatus keeps only a
 * path prefix ending in a separator, not an open handle, so entry() joins prefix and name and asks
 * anew each time. Both entry() and path() go through statusOf(), which needs a second look,
 * through an opened handle, only for reparse points.
 */
#include "shell/ItemStatus.h"

#include "shell/WinShell.h"

namespace shell {
namespace {

// FILETIME counts 100 ns steps since 1601; the panes want whole seconds since 1970.
std::int64_t unixSeconds(const FILETIME &time)
{
    const std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32)
                                                         | time.dwLowDateTime);
    const std::int64_t since1970 = ticks - 116444736000000000LL;
    const std::int64_t seconds = since1970 / 10000000;
    // Division rounds toward zero, so times before 1970 need a step down: -1 tick divides to 0
    // with remainder -1 and gives -1.
    return (since1970 % 10000000 < 0) ? seconds - 1 : seconds; // whole seconds down, as stat gives
}

ItemStatus fromAttributes(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME &modified, bool dangling)
{
    ItemStatus status;
    status.ok = true;
    status.dangling = dangling;
    if (dangling)
        status.kind = FileKind::Other;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        status.kind = FileKind::Folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE)
        status.kind = FileKind::CharDevice;
    else
        status.kind = FileKind::Regular;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    status.size = (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ? 0
        : static_cast<std::int64_t>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow);
    status.modified = unixSeconds(modified);
    return status;
}

ItemStatus statusOf(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {};
    // Without the reparse bit the entry is no link, and the first call has already told
    // everything.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return fromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime, false);
    // A link or junction: what it leads to, opened without asking for any access.
    const HANDLE target = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // FILE_FLAG_BACKUP_SEMANTICS above is what lets CreateFileW open a folder, so links to folders
    // work as well.
    BY_HANDLE_FILE_INFORMATION info;
    const bool reached = target != INVALID_HANDLE_VALUE && GetFileInformationByHandle(target, &info);
    if (target != INVALID_HANDLE_VALUE)
        CloseHandle(target);
    if (reached)
        return fromAttributes(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime, false);
    // The target could not be opened or queried: report the link's own size and time, marked as
    // dangling.
    return fromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime, true);
}

} // namespace

FolderStatus::FolderStatus(const std::string &folderPath)
{
    std::wstring folder = win::toWide(folderPath);
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(folder.c_str());
    // Leaves folder_ empty, which isOpen() and entry() take as not open.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder.push_back(L'\\');
    folder_ = std::move(folder);
}

FolderStatus::~FolderStatus() = default;

bool FolderStatus::isOpen() const
{
    return !folder_.empty();
}

ItemStatus FolderStatus::entry(std::string_view name) const
{
    // A separator could lead out of the folder, and a colon can name a stream within a file.
    if (folder_.empty() || name.empty() || name.find_first_of("\\/:") != std::string_view::npos)
        return {};
    return statusOf(folder_ + win::toWide(name));
}

ItemStatus FolderStatus::path(const std::string &path)
{
    return path.empty() ? ItemStatus{} : statusOf(win::toWide(path));
}

} // namespace shell
