// File operations the panes offer: rename, move to the trash, new folder, paste. Nothing here
// ever replaces or deletes an existing item silently.
// Linux: on paths, by our own means (FileOperations_posix.cpp). Windows: rename and the rules
// through the shell (FileOperations_win32.cpp); names are UTF-8 there and messages use the
// system's texts.
#pragma once

#include "shell/ItemIdList.h"
#include "shell/Paste.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct OperationResult {
    bool ok = false;
    std::string error;   // a readable message when !ok
    ItemIdList newItem;  // the renamed / created item when ok (where it applies)
};

class FileOperations
{
public:
    // Gives a file-system item a new name in the same folder; never replaces an existing item.
    // An empty name, "." and "..", and names with '/' or NUL are refused. The name is taken as
    // raw bytes, and the item is reached by the raw bytes of its own name.
    // Windows: the folder's SetNameOf with the name as shown (where the shell hides the item's
    // extension, it keeps it); names with \ : * ? " < > | or control characters are refused
    // (ERROR_INVALID_NAME), device names such as "con" (ERROR_BAD_DEVICE), and a name taken by
    // another item, extension included (ERROR_ALREADY_EXISTS). A change of case only is no
    // clash (Wine 8 reports it done but keeps the old spelling). The error is the system's own
    // message for the refusal, in the user's language, and nothing more.
    static OperationResult rename(const ItemIdList &item, std::string_view newName);

#ifndef _WIN32
    // Linux only (on Windows the shell's own commands do these, ItemCommands.h):
    // Moves an item to the freedesktop trash (with its .trashinfo), so nothing is lost.
    static OperationResult moveToTrash(const ItemIdList &item);

    // Creates a new folder inside a folder, under a name that is not taken yet ("New Folder",
    // "New Folder 2", ...).
    static OperationResult createFolder(const ItemIdList &parentFolder);

    using PasteMode = shell::PasteMode;
    // Copies or moves items into a folder; a name that is taken gets a free variant, never an
    // overwrite. newItem is the last item pasted; error lists every problem, one per line.
    static OperationResult paste(const std::vector<std::string> &sourcePaths, const ItemIdList &targetFolder,
                                 PasteMode mode);
#endif

    // Whether the item is a file or folder of its own that may be renamed, moved or trashed:
    // not the desktop, the home folder, a volume, a virtual item or an item in the trash.
    // Windows: what its folder allows (SFGAO_CANRENAME and SFGAO_CANMOVE); never the desktop.
    static bool isMovable(const ItemIdList &item);

    // Whether new items may be put into the folder: a file-system folder outside the trash.
    // Windows: a folder with a file-system path that takes drops (SFGAO_FOLDER,
    // SFGAO_FILESYSTEM, SFGAO_DROPTARGET), or the desktop.
    static bool acceptsNewItems(const ItemIdList &folder);
};

} // namespace shell
