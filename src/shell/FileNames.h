// Rules for the names the file operations give items: which new names are acceptable, and the
// free variants used when a name is already taken. Works on raw name bytes (any encoding).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Empty when name can be an item's name inside a folder; otherwise why not.
std::string checkNewName(std::string_view name);

// Why Windows would refuse a name for an item, told apart as its system tells the two:
// InvalidName for what checkNewName refuses and for \ : * ? " < > | and control characters;
// ReservedDevice for the names of devices that every folder holds (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, in any case, also with an extension or blanks before it: "con.txt",
// "Nul .x"). The system's message for each is the caller's to give.
enum class WindowsNameProblem { None, InvalidName, ReservedDevice };
WindowsNameProblem windowsNameProblem(std::string_view name);

// The n-th candidate for a new folder: "New Folder", "New Folder 2", "New Folder 3", ...
std::string numberedName(std::string_view base, int n);

// The n-th candidate for a pasted copy whose name is taken: n = 0 is the name itself, then
// "name (copy)", "name (copy 2)", ... A file keeps its extension last ("a (copy).txt") so its
// type, which is told by name, stays the same; a folder takes the suffix at the end.
// A variant longer than maxBytes (the file system's limit for a name) is made to fit by
// shortening the part before the suffix, never inside a UTF-8 character; where even the
// extension leaves no room, the whole name is shortened and the suffix goes last.
std::string copyName(std::string_view name, bool isFolder, int n, std::size_t maxBytes = std::string_view::npos);

// The last component of a path ("/a/b" gives "b", "/" gives "").
std::string_view baseName(std::string_view path);

// The folder part of a path ("/a/b" gives "/a", "/a" gives "/").
std::string_view folderName(std::string_view path);

// Whether path is folder itself or lies below it, compared by whole components of two absolute,
// resolved paths: "/a/bc" is not below "/a/b", and everything is below "/". False when either is
// empty.
bool isSameOrBelow(std::string_view path, std::string_view folder);

// Whether a path has a "." or ".." component ("/srv/..", "a/./b"): it names another item than its
// last component says.
bool hasDotComponent(std::string_view path);

} // namespace shell
