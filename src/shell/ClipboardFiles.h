// The files on the system's clipboard, as file managers put them there for a paste: the list of
// files (CF_HDROP) and whether they were cut ("Preferred DropEffect" of DROPEFFECT_MOVE) or
// copied. Windows only; on Linux the Qt clipboard helpers (shell/qt/FileClipboard.h) do this.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct ClipboardFileList {
    std::vector<std::string> paths; // UTF-8, absolute
    bool cut = false;               // to be moved, not copied
};

// The files on the clipboard, or nullopt when it holds none (or another program holds it open).
std::optional<ClipboardFileList> clipboardFileList();

// Puts files (UTF-8, absolute) on the clipboard in those forms, for a paste here or in any file
// manager. False when the clipboard could not be had.
bool putClipboardFiles(const std::vector<std::string> &paths, bool cut);

// Empties the clipboard: after a cut's items have moved, the clipboard no longer names them.
void clearClipboardFiles();

} // namespace shell
