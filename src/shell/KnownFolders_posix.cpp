#include "shell/KnownFolders.h"

#include "shell/UserDirs.h"
#include "shell/XdgDirs.h"

namespace shell {
namespace {

KnownFolder virtualFolder(ItemKind kind)
{
    return {KnownFolder::Type::Virtual, kind, std::nullopt};
}

KnownFolder fileSystemFolder(std::optional<std::string> path)
{
    return {KnownFolder::Type::FileSystem, ItemKind::FileSystem, std::move(path)};
}

KnownFolder under(std::optional<std::string> base, std::string_view relative)
{
    return fileSystemFolder(base ? std::optional<std::string>(joinPath(*base, relative)) : std::nullopt);
}

} // namespace

KnownFolder knownFolder(int csidl)
{
    switch (csidl) {
    case 0x0000: // CSIDL_DESKTOP
        return {KnownFolder::Type::DesktopRoot, ItemKind::FileSystem, std::nullopt};
    case 0x0001: // CSIDL_INTERNET
        return virtualFolder(ItemKind::Internet);
    case 0x0003: // CSIDL_CONTROLS
        return virtualFolder(ItemKind::ControlPanel);
    case 0x0004: // CSIDL_PRINTERS
        return virtualFolder(ItemKind::Printers);
    case 0x000a: // CSIDL_BITBUCKET
        return virtualFolder(ItemKind::Trash);
    case 0x0011: // CSIDL_DRIVES
        return virtualFolder(ItemKind::Computer);
    case 0x0012: // CSIDL_NETWORK
        return virtualFolder(ItemKind::Network);
    case 0x0002: // CSIDL_PROGRAMS
    case 0x000b: // CSIDL_STARTMENU
        return under(xdg::dataHome(), "applications");
    case 0x0005: // CSIDL_PERSONAL
        return fileSystemFolder(xdg::userDir("DOCUMENTS"));
    case 0x0007: // CSIDL_STARTUP
        return under(xdg::configHome(), "autostart");
    case 0x000d: // CSIDL_MYMUSIC
        return fileSystemFolder(xdg::userDir("MUSIC"));
    case 0x000e: // CSIDL_MYVIDEO
        return fileSystemFolder(xdg::userDir("VIDEOS"));
    case 0x0010: // CSIDL_DESKTOPDIRECTORY
        return fileSystemFolder(xdg::userDir("DESKTOP"));
    case 0x0014: // CSIDL_FONTS
        return fileSystemFolder("/usr/share/fonts");
    case 0x0015: // CSIDL_TEMPLATES
        return fileSystemFolder(xdg::userDir("TEMPLATES"));
    case 0x0016: // CSIDL_COMMON_STARTMENU
    case 0x0017: // CSIDL_COMMON_PROGRAMS
        return fileSystemFolder("/usr/share/applications");
    case 0x0018: // CSIDL_COMMON_STARTUP
        return fileSystemFolder("/etc/xdg/autostart");
    case 0x001a: // CSIDL_APPDATA
        return fileSystemFolder(xdg::configHome());
    case 0x001c: // CSIDL_LOCAL_APPDATA
        return fileSystemFolder(xdg::dataHome());
    case 0x0020: // CSIDL_INTERNET_CACHE
        return fileSystemFolder(xdg::cacheHome());
    case 0x0023: // CSIDL_COMMON_APPDATA
        return fileSystemFolder("/usr/share");
    case 0x0026: // CSIDL_PROGRAM_FILES
        return fileSystemFolder("/opt");
    case 0x0027: // CSIDL_MYPICTURES
        return fileSystemFolder(xdg::userDir("PICTURES"));
    case 0x0028: // CSIDL_PROFILE
        return fileSystemFolder(xdg::home());
    case 0x002d: // CSIDL_COMMON_TEMPLATES
        return fileSystemFolder("/usr/share/templates");
    case 0x002e: // CSIDL_COMMON_DOCUMENTS
        return fileSystemFolder(xdg::userDir("PUBLICSHARE"));
    default:
        // Favorites, Recent, SendTo, NetHood, the common desktop, PrintHood, the alternative
        // startup folders, common favorites, cookies, history, the Windows and system folders
        // and the administrative tools have no counterpart here; nor has any other number.
        return {};
    }
}

} // namespace shell
