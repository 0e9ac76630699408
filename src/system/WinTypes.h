// The basic types and constants of the Windows API contracts our platform layer mirrors.
// On Windows they are the system's own.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace winapi {
using ::BOOL;
using ::BYTE;
using ::DWORD;
using ::HANDLE;
using ::HRESULT;
using ::HWND;
using ::UINT;
using ::USHORT;
using ::WORD;
} // namespace winapi

#else

#include <cstdint>

namespace winapi {
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using HRESULT = std::int32_t;
using HANDLE = void *;
using HWND = void *; // an owner window; no call here shows one

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;
inline constexpr int MAX_PATH = 260;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
} // namespace winapi

#endif
