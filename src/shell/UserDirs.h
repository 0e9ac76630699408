// The user's own folders (desktop, documents, music...) as xdg-user-dirs records them in
// user-dirs.dirs. The reader is ours: the common ones get escapes, "$HOME" alone or the last
// of repeated keys wrong in one way or another.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// For each NAME of an XDG_NAME_DIR line: the folder's absolute path, or nullopt when the folder
// is disabled (set to $HOME itself) or cannot be formed (a $HOME value while home is unknown).
// A key that has no valid line is not in the map.
using UserDirMap = std::map<std::string, std::optional<std::string>, std::less<>>;

// Reads user-dirs.dirs text. A line counts when it is, after optional blanks, XDG_<NAME>_DIR,
// optional blanks, '=', optional blanks and '"', and the value is "$HOME/...", exactly "$HOME",
// or absolute; it ends at the first '"' not escaped by a backslash, and "\c" stands for c.
// Anything else, '#' comments included, is skipped; the last valid line of a key wins.
// Trailing slashes of a value go ("/" stays). home is the absolute home folder without a
// trailing slash, or empty when it is unknown.
UserDirMap parseUserDirs(std::string_view text, std::string_view home);

// "/a/b//" -> "/a/b", "//" -> "/".
std::string withoutTrailingSlashes(std::string path);

// home + "/" + relative, without doubling the slash when home is "/".
std::string joinPath(std::string_view folder, std::string_view relative);

} // namespace shell
