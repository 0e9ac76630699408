// Whether a text that a system hands out as an item's path names a place in its file system. A
// shell may answer the path question for a virtual folder with a text of its own (Wine gives
// "::{GUID}" for the Internet, the network and the printers); such a text is no path, and
// whoever asks for a folder's path must treat it as none.
// Works on the text alone: nothing is asked of the file system, so the rule runs for every row.
#pragma once

#include <string_view>

namespace shell {

// Windows: a drive path ("C:\", "d:/x", a letter, a colon and a separator) or a UNC path
// ("\\server\share" with both parts non-empty, anything after), also in the long form
// ("\\?\C:\x", "\\?\UNC\server\share"). Not: "C:" or "C:x" (relative to the drive's current
// folder), "\x" (relative to the current drive), "::{GUID}" and "shell:" names, device paths
// ("\\.\COM1"), relative and empty texts.
bool isWindowsFileSystemPath(std::string_view path);
bool isWindowsFileSystemPath(std::wstring_view path);

// Linux: an absolute path, "/" and below. Not: relative and empty texts.
bool isPosixFileSystemPath(std::string_view path);

// The rule of the system the program runs on.
bool isFileSystemPath(std::string_view path);

} // namespace shell
