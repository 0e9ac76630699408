#include "catalogue/FolderResolution.h"

#include "shell/FileSystemPath.h"

namespace catalogue {

using namespace winapi;

HRESULT resolveFolderPath(HWND owner, std::int32_t csidl, shell::IdListPtr &idList, std::string &folderPath)
{
    LPITEMIDLIST answer = nullptr;
    const HRESULT located = SHGetSpecialFolderLocation(owner, csidl, &answer);
    idList.reset(answer);
    if (located != S_OK)
        return E_UNEXPECTED;

    char path[MAX_PATH + 1] = {};
    // A text that names no place in the file system (Wine answers "::{GUID}" for some virtual
    // folders) is no path: the second step fails as it does where the shell says so.
    if (!SHGetPathFromIDListA(idList.get(), path) || !shell::isFileSystemPath(path))
        return E_UNEXPECTED;

    folderPath = std::string(path) + kPathSeparator;
    return S_OK;
}

} // namespace catalogue
