// The shell and COM calls the program's own code is written against, with their Windows
// contracts. On Windows they are the system's own; elsewhere our shell layer provides them
// (ShellApi_posix.cpp). Code that uses them says `using namespace winapi;` and calls them
// unqualified, so the same lines build on both.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

namespace winapi {
using ::BOOL;
using ::BYTE;
using ::HRESULT;
using ::HWND;
using ::ITEMIDLIST;
using ::LPCITEMIDLIST;
using ::LPITEMIDLIST;
using ::SHITEMID;
using ::USHORT;

using ::CoTaskMemAlloc;
using ::CoTaskMemFree;
using ::SHGetPathFromIDListA;
using ::SHGetSpecialFolderLocation;
} // namespace winapi

#else

#include <cstddef>
#include <cstdint>

namespace winapi {
using BOOL = int;
using BYTE = std::uint8_t;
using USHORT = std::uint16_t;
using HRESULT = std::int32_t;
using HWND = void *; // the owner window; no shell call here shows one

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr int MAX_PATH = 260;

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
