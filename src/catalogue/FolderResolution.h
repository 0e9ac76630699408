// Resolving a CSIDL number to its folder's identifier list and file-system path.
#pragma once

#include "shell/IdListPtr.h"
#include "shell/ShellApi.h"

#include <cstdint>
#include <functional>
#include <string>

namespace catalogue {

// The separator appended to a resolved path: the system's own.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Asks the shell for the folder (its identifier list goes to idList, replacing and releasing
// what it held) and then for its path. S_OK with folderPath = path + separator (always
// appended, also behind a path that already ends in one); E_UNEXPECTED on every failure, with
// folderPath untouched. A path the shell gives that is no file-system path (shell/FileSystemPath.h)
// fails the second step.
winapi::HRESULT resolveFolderPath(winapi::HWND owner, std::int32_t csidl, shell::IdListPtr &idList,
                                  std::string &folderPath);

// One resolution's outcome, as resolveFolderPath leaves it, for a resolution run on a worker:
// the shell's questions may wait on a disk that does not answer.
struct FolderAnswer {
    winapi::HRESULT status = static_cast<winapi::HRESULT>(0x8000FFFFu); // E_UNEXPECTED
    shell::IdListPtr idList;
    std::string folderPath; // empty unless status is S_OK
};

// resolveFolderPath on the calling thread, which may be any (on Windows it enters a COM
// apartment first).
FolderAnswer askForFolder(winapi::HWND owner, std::int32_t csidl);

// Runs on the worker before the shell is asked, with the number; tests hold a resolution here
// (as a hung disk would). Any thread, any time: a worker keeps the hold it started with.
void setResolutionHold(std::function<void(std::int32_t csidl)> hold);

} // namespace catalogue
