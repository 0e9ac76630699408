// What the path box shows for a special folder, asked of the system itself: the shell's path of
// the folder's identifier list with a backslash behind it, always (Wine answers some folders'
// paths with one already); empty for a folder without a path.
#pragma once

#include <windows.h>
#include <shlobj.h>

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
    return found ? std::wstring(path) + L"\\" : std::wstring();
}

} // namespace apptest
