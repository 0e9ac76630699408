#include "framework/win32/ShellIcons.h"

#include "system/ComApartment.h"

#include <shellapi.h>

namespace framework::win32 {

HIMAGELIST systemSmallImages()
{
    static const HIMAGELIST images = [] {
        SHFILEINFOW info{};
        const shell::ItemIdList desktop;
        sys::ensureComApartment();
        return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop.raw()), 0, &info,
                                                           sizeof info,
                                                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    }();
    return images;
}

ShellIcon shellIconOf(const shell::ItemIdList &item, bool open)
{
    SHFILEINFOW info{};
    info.dwAttributes = SFGAO_SHARE;
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED;
    if (open)
        flags |= SHGFI_OPENICON;
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item.raw()), 0, &info, sizeof info, flags))
        return {};
    return {info.iIcon, (info.dwAttributes & SFGAO_SHARE) != 0};
}

int shellIconOfChild(IShellFolder *folder, PCUITEMID_CHILD child)
{
    return folder ? SHMapPIDLToSystemImageListIndex(folder, child, nullptr) : -1;
}

UINT sharedOverlayState()
{
    // The system image list's first overlay is the shared hand, on Windows since the first shell.
    return INDEXTOOVERLAYMASK(1);
}

} // namespace framework::win32
