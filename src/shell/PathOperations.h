// The file operations on plain paths. None of them ever replaces an existing item: a taken name
// is an error (rename) or leads to the next free name (new folder). Linux only: on Windows the
// shell does this work (FileOperations_win32.cpp).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// What a path operation did: the item's new path, or a readable message.
struct PathOutcome {
    std::string error; // empty on success
    std::string path;  // the new path on success
    bool ok() const { return error.empty(); }
};

// Renames the item at path inside its folder. The name is used as raw bytes.
PathOutcome renamePath(const std::string &path, std::string_view newName);

// Creates a folder named base, or "base 2", "base 3", ... when taken.
PathOutcome createNumberedFolder(const std::string &parentPath, std::string_view base = "New Folder");

// rename(2) that fails with EEXIST instead of replacing the target. Returns 0 or an errno value.
int renameNoReplace(int fromDirFd, const char *fromName, int toDirFd, const char *toName);

// The same where the file system lacks the no-replace flag (renameNoReplace falls back to it on
// EINVAL): a hard link and the removal of the old name; folders after a check for the name.
int renameNoReplaceWithoutFlag(int fromDirFd, const char *fromName, int toDirFd, const char *toName);

// The path with links, "." and ".." resolved; empty when it cannot be resolved.
std::string canonicalPath(const std::string &path);

// "<action> "<name>": <reason>" with the system's text for errorNumber.
std::string operationError(std::string_view action, std::string_view name, int errorNumber);

} // namespace shell
