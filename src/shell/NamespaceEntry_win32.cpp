// What a listing tells about its entries on Windows: the shell's display name came with the
// enumeration, so no second trip to the shell is needed; an identifier's key takes one.
#include "shell/Namespace.h"

#include "shell/VisibleControls.h"
#include "shell/WinShell.h"

namespace shell {

std::string Namespace::entryKey(const ItemIdList &id)
{
    if (id.isDesktop())
        return {};
    // As a listing keys its entries: the parsing name in the folder, else the marked data.
    std::wstring parsingName;
    PCUITEMID_CHILD last = nullptr;
    const win::ComRef<IShellFolder> parent = win::bindToParent(id, last);
    if (parent && win::displayName(parent.get(), last, SHGDN_INFOLDER | SHGDN_FORPARSING, parsingName)
        && !parsingName.empty())
        return win::toUtf8(parsingName);
    std::string key(1, '\x01');
    key.append(id.last().name);
    return key;
}

std::string Namespace::displayName(const FolderListing &listing, std::size_t entry,
                                   const std::function<ItemIdList()> &)
{
    return shownText(listing.label(entry));
}

} // namespace shell
