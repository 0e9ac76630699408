// What the path box shows for a special folder, asked of the system itself: the shell's path of
// the folder's identifier list with a backslash behind it, always (Wine answers some folders'
// paths with one already); empty for a folder without a path, and for one whose "path" is no
// drive or UNC path (Wine answers "::{GUID}" for the Internet, the network and the printers).
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cwctype>
#include <string>

namespace apptest {

inline std::wstring expectedPathBoxText(int csidl)
{
    LPITEMIDLIST folder = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, csidl, &folder) != S_OK)
        return {};
    wchar_t path[MAX_PATH + 1] = {};
    const BOOL found = SHGetPathFromIDListW(folder, path);
    CoTaskMemFree(folder);
    const std::wstring text(path);
    const bool drive = text.size() >= 3 && iswalpha(text[0]) && text[1] == L':' && text[2] == L'\\';
    const bool unc = text.size() > 2 && text[0] == L'\\' && text[1] == L'\\';
    return found && (drive || unc) ? text + L"\\" : std::wstring();
}

} // namespace apptest
