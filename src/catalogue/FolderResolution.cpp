#include "catalogue/FolderResolution.h"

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
    if (!SHGetPathFromIDListA(idList.get(), path))
        return E_UNEXPECTED;

    folderPath = std::string(path) + kPathSeparator;
    return S_OK;
}

} // namespace catalogue
