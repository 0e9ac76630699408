// The shell and COM calls the program's own code is written against, with their Windows
// contracts. On Windows they are the system's own; elsewhere our shell layer provides them
// (ShellApi_posix.cpp). Code that uses them says `using namespace winapi;` and calls them
// unqualified, so the same lines build on both.
#pragma once

#include "system/WinTypes.h"

#ifdef _WIN32

#include <shlobj.h>

namespace winapi {
using ::ITEMIDLIST;
using ::LPCITEMIDLIST;
using ::LPITEMIDLIST;
using ::SHITEMID;

using ::CoTaskMemAlloc;
using ::CoTaskMemFree;
using ::SHGetPathFromIDListA;
using ::SHGetSpecialFolderLocation;
} // namespace winapi

#else

#include <cstddef>

namespace winapi {
// One item of an identifier list: its size in bytes (this field included), then its data.
struct SHITEMID {
    USHORT cb;
    BYTE abID[1];
};

// A run of SHITEMIDs closed by one whose cb is 0. The desktop is the empty list.
struct ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST *;
using LPCITEMIDLIST = const ITEMIDLIST *;

// Gives the identifier list of a well-known folder, allocated with CoTaskMemAlloc.
// S_OK on success; on failure *ppidl is null. Never creates a missing folder.
HRESULT SHGetSpecialFolderLocation(HWND hwndOwner, int nFolder, LPITEMIDLIST *ppidl);

// Writes the item's file-system path (at most MAX_PATH - 1 bytes and a zero) to pszPath.
// FALSE (and an empty buffer) when the item has no file-system path.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, char *pszPath);

void *CoTaskMemAlloc(std::size_t cb);
void CoTaskMemFree(void *pv);
} // namespace winapi

#endif
