// The kernel's process calls the program's own code is written against, with their Windows
// contracts. On Windows they are the system's own; elsewhere ProcessApi_posix.cpp provides them.
// Code that uses them says `using namespace winapi;` and names them unqualified, because on
// Windows the constants are macros.
//
// How the Linux stand-in keeps the contract:
// - The command line is split into words by sys::splitCommandLine (CommandLineWords.h). The first
//   word names the program and is looked up on PATH unless it holds a '/'; with an application
//   name, that name is the program file and no search is made. No shell ever sees the text.
// - CREATE_NEW_PROCESS_GROUP makes the child the leader of a new process group. NORMAL_PRIORITY_CLASS
//   changes nothing; any other creation flag fails with ERROR_INVALID_PARAMETER rather than being
//   silently ignored. The show command has no effect: there is no window to show. Start-up flags
//   other than STARTF_USESHOWWINDOW fail with ERROR_INVALID_PARAMETER likewise.
// - The child's standard input is the null device; its output and error streams are ours.
//   Without bInheritHandles it gets no other descriptor of ours; with it, those that lack
//   close-on-exec.
// - Errors: a missing program gives ERROR_FILE_NOT_FOUND, a missing or non-folder component on the
//   way ERROR_PATH_NOT_FOUND, a file the system cannot run ERROR_BAD_FORMAT, no permission
//   ERROR_ACCESS_DENIED, no command line at all (null, empty or only blanks) ERROR_INVALID_PARAMETER.
//   Lack of memory gives ERROR_NOT_ENOUGH_MEMORY, too many processes ERROR_NO_PROC_SLOTS, too many
//   open files ERROR_TOO_MANY_OPEN_FILES, a name or argument list that is too long
//   ERROR_FILENAME_EXCED_RANGE, a busy program file ERROR_SHARING_VIOLATION, a current folder that
//   is not one ERROR_DIRECTORY. Any other errno e comes back as 0x20000000 + e: bit 29 marks an
//   application-defined code, so it never passes for a system error.
// - Exit code: the child's exit status (0-255), or 0x100 + N when signal N ended it, so a signal
//   never reads like a status the program chose. As on Windows, one outcome (0x100 + SIGQUIT) reads
//   as STILL_ACTIVE; wait on the process to tell its end.
// - Handles point to records of ours. A started child is reaped as soon as it ends, whether or not
//   anyone still holds a handle, so none is ever left a zombie; no SIGCHLD handler is installed,
//   so other children of the program are left alone. A closed handle must not be used again.
// - GetLastError is per thread.
#pragma once

#ifdef _WIN32

#include "system/WinTypes.h"

namespace winapi {
using ::LPPROCESS_INFORMATION;
using ::LPSECURITY_ATTRIBUTES;
using ::LPSTARTUPINFOA;
using ::PROCESS_INFORMATION;
using ::SECURITY_ATTRIBUTES;
using ::STARTUPINFOA;

using ::CloseHandle;
using ::CreateProcessA;
using ::GetExitCodeProcess;
using ::GetLastError;
using ::SetLastError;
using ::WaitForSingleObject;
} // namespace winapi

#else

#include "system/WinTypes.h"

namespace winapi {

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    void *lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES *;

struct STARTUPINFOA {
    DWORD cb;
    char *lpReserved;
    char *lpDesktop;
    char *lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE *lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA *;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION *;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
inline constexpr WORD SW_HIDE = 0;
inline constexpr WORD SW_SHOWNORMAL = 1;
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_BAD_FORMAT = 11;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_NO_PROC_SLOTS = 89;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_DIRECTORY = 267;

// The environment block, when given, is "name=value\0" entries closed by one more '\0'; the
// current folder, when given, is where the child starts.
BOOL CreateProcessA(const char *lpApplicationName, char *lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    void *lpEnvironment, const char *lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);

// STILL_ACTIVE while the process runs, then its exit code.
BOOL GetExitCodeProcess(HANDLE hProcess, DWORD *lpExitCode);

// Waits until the process (or its first thread, which ends with it) has ended: WAIT_OBJECT_0,
// WAIT_TIMEOUT after dwMilliseconds (INFINITE: no time-out), WAIT_FAILED for a bad handle.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

BOOL CloseHandle(HANDLE hObject);

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

} // namespace winapi

#endif
