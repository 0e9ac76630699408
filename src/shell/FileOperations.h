// File operations the panes offer: rename, move to the trash, new folder, paste. Nothing here
// ever replaces or deletes an existing item silently.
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
    static OperationResult rename(const ItemIdList &item, std::string_view newName);

    // Moves an item to the freedesktop trash (with its .trashinfo), so nothing is lost.
    static OperationResult moveToTrash(const ItemIdList &item);

    // Creates a new folder inside a folder, under a name that is not taken yet.
    static OperationResult createFolder(const ItemIdList &parentFolder);

    using PasteMode = shell::PasteMode;
    // Copies or moves items into a folder; a name that is taken gets a free variant, never an
    // overwrite. newItem is the last item pasted; error lists every problem, one per line.
    static OperationResult paste(const std::vector<std::string> &sourcePaths, const ItemIdList &targetFolder,
                                 PasteMode mode);

    // Whether the item is a file or folder of its own that may be renamed, moved or trashed:
    // not the desktop, the home folder, a volume, a virtual item or an item in the trash.
    static bool isMovable(const ItemIdList &item);

    // Whether new items may be put into the folder: a file-system folder outside the trash.
    static bool acceptsNewItems(const ItemIdList &folder);
};

} // namespace shell
