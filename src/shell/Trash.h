// The freedesktop trash: moving an item there with the info file that lets it be restored.
// An item that no trash can take stays where it is; nothing is ever deleted here. Linux only:
// Windows has the Recycle Bin, reached through the shell's own delete command.
#pragma once

#include <string>

namespace shell {

struct TrashOutcome {
    std::string error;       // empty on success
    std::string trashedPath; // the item's new path in the trash's files/ folder
    std::string infoPath;    // its .trashinfo file
    bool ok() const { return error.empty(); }
};

class Trash
{
public:
    // Moves the item at path (absolute) into the trash of its volume.
    static TrashOutcome moveToTrash(const std::string &path);

    // The home trash: $XDG_DATA_HOME/Trash when that is absolute, else ~/.local/share/Trash;
    // empty without an absolute HOME.
    static std::string homeTrashPath();

    // The trash of the volume whose top folder is topDir: topDir/.Trash/<uid> when .Trash is a
    // sticky folder and no symlink, else topDir/.Trash-<uid>; created when missing. Empty (and
    // error set) when neither can be used.
    static std::string volumeTrashPath(const std::string &topDir, std::string &error);

    // The top folder of the volume that holds path: the highest folder above it on the same
    // device. path must exist.
    static std::string volumeTopDir(const std::string &path);
};

} // namespace shell
