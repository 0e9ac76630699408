#include "shell/ShellApi.h"

#include <cstdlib>
#include <cstring>

namespace winapi {

void *CoTaskMemAlloc(std::size_t cb)
{
    return std::malloc(cb ? cb : 1);
}

void CoTaskMemFree(void *pv)
{
    std::free(pv);
}

HRESULT SHGetSpecialFolderLocation(HWND, int, LPITEMIDLIST *ppidl)
{
    *ppidl = nullptr;
    return E_FAIL;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST, char *pszPath)
{
    pszPath[0] = '\0';
    return FALSE;
}

} // namespace winapi
