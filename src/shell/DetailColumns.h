// What one listed folder's rows show beyond their names, read from the system: made and used on a
// worker thread only, since every read may sit in a hung disk or share for as long as it hangs.
//
// Linux: one stat per entry relative to the folder held open (links followed, a dangling link
// reports itself); the namespace's own items (Home, volumes) and every entry of a folder that
// could not be opened are reached by their own paths. No texts: the list makes them itself.
// Windows: the shell's text for each asked column (IShellFolder2::GetDetailsOf, by the folder's
// own column numbers) and, in folders that hold no files, the item's icon in the system image
// list; the folder is bound on the calling thread.
#pragma once

#include "shell/ItemIdList.h"
#include "shell/ItemStatus.h"
#include "shell/Namespace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One entry to read: what the listing says of it.
struct DetailAsk {
    std::string_view name; // the raw name
    ItemKind kind = ItemKind::FileSystem;
    std::uint8_t flags = 0;
};

struct EntryDetails {
    ItemStatus status;
    int icon = -1;      // -1: none (the type's icon stands)
    std::string texts;  // one UTF-8 text per asked column, each followed by a NUL
};

class DetailColumns
{
public:
    virtual ~DetailColumns() = default;
    // out is cleared first.
    virtual void read(const DetailAsk &ask, EntryDetails &out) = 0;
};

// The system's reader for folder's entries. columns: the folder's column numbers whose texts are
// wanted (ignored on Linux). Never null; a folder that cannot be opened reads what it can.
std::unique_ptr<DetailColumns> openDetailColumns(const ItemIdList &folder, const std::vector<int> &columns);

} // namespace shell
