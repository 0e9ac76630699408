// The shell's small icons for the panes: indexes into the system image list, which both panes
// show. The list belongs to the system; a view must never destroy it (a list view needs
// LVS_SHAREIMAGELISTS for that).
//
// Every call asks the shell and may read the registry or the item itself, so the panes ask only
// for items on screen and keep the answers. Wine answers as Windows does for files and folders;
// it has no overlay for shared folders (shared() is always false there).
#pragma once

#include "shell/ItemIdList.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace framework::win32 {

// The system image list of small icons; null when the shell gives none.
HIMAGELIST systemSmallImages();

struct ShellIcon {
    int index = -1;      // into systemSmallImages(); -1: none
    bool shared = false; // the item is shared: it carries the shell's "shared" overlay
};

// The icon of an item by its absolute identifier list; open: the variant of an open folder.
ShellIcon shellIconOf(const shell::ItemIdList &item, bool open);

// The icon of a child of a bound folder, the cheap way for many items of one folder (the folder
// answers itself where it can, without a second bind per item). -1 when there is none.
int shellIconOfChild(IShellFolder *folder, PCUITEMID_CHILD child);

// The icon of an item's type, found without touching the item: a folder's, or a file's by the
// extension of its name. perItem: items of the type may carry icons of their own (the type's
// icon is "%1", or an icon handler picks it, as for programs, shortcuts and icon files; and any
// folder may be customised), so their exact icon must come from the item. Kept per extension.
class TypeIcons
{
public:
    struct Answer {
        int icon = -1;
        bool perItem = false;
    };
    Answer folder();
    Answer file(std::wstring_view fileName);

private:
    std::optional<Answer> folder_;
    std::unordered_map<std::wstring, Answer> byExtension_; // lower case, with the dot; "" for none
};

// The overlay the system image list keeps for shared items, as a view's state wants it.
UINT sharedOverlayState();

} // namespace framework::win32
