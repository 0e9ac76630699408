// Rules for the names the file operations give items: which new names are acceptable, and the
// free variants used when a name is already taken. Works on raw name bytes (any encoding).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Empty when name can be an item's name inside a folder; otherwise why not.
std::string checkNewName(std::string_view name);

// The same for a name on Windows, which also refuses \ : * ? " < > | and control characters.
std::string checkNewWindowsName(std::string_view name);

// The n-th candidate for a new folder: "New Folder", "New Folder 2", "New Folder 3", ...
std::string numberedName(std::string_view base, int n);

// The n-th candidate for a pasted copy whose name is taken: n = 0 is the name itself, then
// "name (copy)", "name (copy 2)", ... A file keeps its extension last ("a (copy).txt") so its
// type, which is told by name, stays the same; a folder takes the suffix at the end.
std::string copyName(std::string_view name, bool isFolder, int n);

// The last component of a path ("/a/b" gives "b", "/" gives "").
std::string_view baseName(std::string_view path);

// The folder part of a path ("/a/b" gives "/a", "/a" gives "/").
std::string_view folderName(std::string_view path);

} // namespace shell
