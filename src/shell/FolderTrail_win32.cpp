#include "shell/FolderTrail.h"

#include "shell/Utf16.h"

#include <windows.h>

namespace shell {
namespace {

std::wstring wide(const std::string &utf8)
{
    return utf16FromUtf8<wchar_t>(utf8);
}

} // namespace

std::vector<std::string> FolderTrail::splitPath(const std::string &path)
{
    // "C:\a\b" → "C:\", "a", "b"; a path without a drive root (a share, a relative path) is not
    // followed.
    std::vector<std::string> parts;
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return parts;
    parts.push_back(path.substr(0, 2) + '\\');
    std::size_t at = 3;
    while (at < path.size()) {
        const std::size_t begin = path.find_first_not_of("\\/", at);
        if (begin == std::string::npos)
            break;
        const std::size_t end = std::min(path.find_first_of("\\/", begin), path.size());
        parts.push_back(path.substr(begin, end - begin));
        at = end;
    }
    return parts;
}

std::string FolderTrail::joinPath(const std::string &parent, const std::string &name)
{
    return parent.back() == '\\' ? parent + name : parent + '\\' + name;
}

std::optional<FolderTrail::Identity> FolderTrail::identityOf(const std::string &path)
{
    const HANDLE folder = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(folder, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(folder);
    if (!ok)
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::string> FolderTrail::childWithIdentity(const std::string &parent, const Identity &identity)
{
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(wide(joinPath(parent, "*")).c_str(), FindExInfoBasic, &data,
                                         FindExSearchLimitToDirectories, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> found;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::string utf8;
        appendUtf8(name.data(), name.size(), utf8);
        if (identityOf(joinPath(parent, utf8)) == identity) {
            found = std::move(utf8);
            break;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

} // namespace shell
