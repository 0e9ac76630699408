// Copying and moving items into a folder, as a paste does. A taken name gets a free variant
// ("name (copy)", "name (copy 2)", ...); nothing existing is ever overwritten.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class PasteMode { Copy, Move };

struct PasteOutcome {
    std::vector<std::string> errors;      // one readable message per problem
    std::vector<std::string> pastedPaths; // where each item that arrived now is
    bool ok() const { return errors.empty(); }
};

// Copies folders recursively (links as links; FIFOs, sockets and devices are skipped with an
// error). A move renames where it can and copies then removes the original across file
// systems, removing the original only after a complete copy. A folder pasted into itself or
// one of its sub-folders is refused; a move into the folder an item is already in does nothing.
// Windows (Paste_win32.cpp): paths are UTF-8 and the shell copies and moves; the free names
// follow copyName as well, and a name taken in the meantime gets the shell's own variant.
PasteOutcome pastePaths(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                        PasteMode mode);

} // namespace shell
