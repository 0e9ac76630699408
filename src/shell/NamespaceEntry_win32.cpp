// What a listing already tells about its entries on Windows: the shell's display name came with
// the enumeration, so no second trip to the shell is needed.
#include "shell/Namespace.h"

namespace shell {

std::string Namespace::entryKey(const ItemIdList &id)
{
    return id.isDesktop() ? std::string() : std::string(id.last().name);
}

std::string Namespace::displayName(const FolderListing &listing, std::size_t entry, const ItemIdList &)
{
    return std::string(listing.label(entry));
}

} // namespace shell
