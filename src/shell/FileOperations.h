// File operations the panes offer: rename, move to the trash, new folder, paste. Nothing here
// ever replaces or deletes an existing item silently.
#pragma once

#include "shell/ItemIdList.h"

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
    // An empty name or one with '/' is refused.
    static OperationResult rename(const ItemIdList &item, std::string_view newName);

    // Moves an item to the freedesktop trash (with its .trashinfo), so nothing is lost.
    static OperationResult moveToTrash(const ItemIdList &item);

    // Creates a new folder inside a folder, under a name that is not taken yet.
    static OperationResult createFolder(const ItemIdList &parentFolder);

    enum class PasteMode { Copy, Move };
    // Copies or moves items into a folder; a name that is taken gets a free variant, never an
    // overwrite.
    static OperationResult paste(const std::vector<std::string> &sourcePaths, const ItemIdList &targetFolder,
                                 PasteMode mode);
};

} // namespace shell
