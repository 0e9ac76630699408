/*
 * Provides the Windows shell calls on top of the program's own namespace code. A folder number is
 * looked up as a KnownFolder, turned into an ItemIdList and handed out as a raw copy that the
 * caller owns; the way back reads a raw list and asks Namespace for its path. Output parameters
 * are cleared before the work starts, so failures leave them empty.
 */
#include "shell/ShellApi.h"

#include "shell/KnownFolders.h"
#include "shell/Namespace.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace winapi {
namespace {

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND): what Windows answers for a folder that is missing.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);

HRESULT handOut(const shell::ItemIdList &id, LPITEMIDLIST *ppidl)
{
    *ppidl = id.toRawCopy();
    // A null copy is reported as lack of memory, and *ppidl is then null as callers expect on
    // failure.
    return *ppidl ? S_OK : E_OUTOFMEMORY;
}

} // namespace

void *CoTaskMemAlloc(std::size_t cb)
{
    // malloc(0) may return null, which a caller would take for lack of memory, so a size of 0 asks
    // for one byte.
    return std::malloc(cb ? cb : 1);
}

void CoTaskMemFree(void *pv)
{
    std::free(pv);
}

HRESULT SHGetSpecialFolderLocation(HWND, int nFolder, LPITEMIDLIST *ppidl)
{
    if (!ppidl)
        return E_INVALIDARG;
    *ppidl = nullptr;

    const shell::KnownFolder folder = shell::knownFolder(nFolder);
    switch (folder.type) {
    case shell::KnownFolder::Type::None:
        return E_INVALIDARG;
    case shell::KnownFolder::Type::DesktopRoot:
        return handOut(shell::ItemIdList(), ppidl);
    case shell::KnownFolder::Type::Virtual:
        // Virtual folders hang directly below the desktop root and are told apart by their kind,
        // so no path or disk check is needed.
        return handOut(shell::ItemIdList().child(folder.virtualKind, {}), ppidl);
    case shell::KnownFolder::Type::FileSystem:
        break;
    }
    if (!folder.path)
        return kFileNotFound;
    // Only an existing folder counts; nothing is ever created here.
    struct stat st;
    // stat follows links, so a link to a folder counts as one, while a dangling link is reported
    // as missing.
    if (::stat(folder.path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return kFileNotFound;
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(*folder.path);
    if (!id)
        return kFileNotFound;
    return handOut(*id, ppidl);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char *pszPath)
{
    if (!pszPath)
        return FALSE;
    pszPath[0] = '\0';
    if (!pidl)
        return FALSE;
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(shell::ItemIdList::fromRaw(pidl));
    // The caller's buffer holds MAX_PATH bytes; a longer path is refused, never cut.
    if (!path || path->size() >= static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    // The extra byte is the closing zero. With MAX_PATH at 260 the longest accepted path has 259
    // bytes, which fills the buffer exactly.
    std::memcpy(pszPath, path->c_str(), path->size() + 1);
    return TRUE;
}

} // namespace winapi
