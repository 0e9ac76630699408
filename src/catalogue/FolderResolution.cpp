#include "catalogue/FolderResolution.h"

#include "shell/FileSystemPath.h"

#include <mutex>

#ifdef _WIN32
#include "system/ComApartment.h"
#endif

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

namespace {
struct ResolutionHold {
    std::mutex mutex;
    std::function<void(std::int32_t)> hold;
};
ResolutionHold &resolutionHold()
{
    static ResolutionHold hold;
    return hold;
}
} // namespace

void setResolutionHold(std::function<void(std::int32_t csidl)> hold)
{
    const std::lock_guard lock(resolutionHold().mutex);
    resolutionHold().hold = std::move(hold);
}

FolderAnswer askForFolder(HWND owner, std::int32_t csidl)
{
#ifdef _WIN32
    sys::ensureComApartment(); // the shell's known-folder calls are COM underneath
#endif
    std::function<void(std::int32_t)> hold; // a copy: a held worker outlasts the setting
    {
        const std::lock_guard lock(resolutionHold().mutex);
        hold = resolutionHold().hold;
    }
    if (hold)
        hold(csidl);
    FolderAnswer answer;
    answer.status = resolveFolderPath(owner, csidl, answer.idList, answer.folderPath);
    return answer;
}

} // namespace catalogue
