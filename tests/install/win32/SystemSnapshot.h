// What an installation can leave behind, as one list that two moments compare: every file and
// folder of the user's profile (less the temporary folder, where the tests themselves work), of
// Program Files, of the common Start menu and of the system's Windows Installer cache, and every
// registry key and value name below HKCU\Software and HKLM\Software (64-bit view, which holds
// the 32-bit one under WOW6432Node). Values by name, not data: an install is judged by what it
// adds, and data others change in passing would only make noise.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace installtest {

using Snapshot = std::set<std::wstring>; // "file:C:\...", "key:HKCU\...", "value:HKCU\...\name"

Snapshot takeSnapshot();

// The entries of after that before lacks, less what Windows Installer keeps for itself: its
// folders (%APPDATA%\Microsoft\Installer, %WINDIR%\Installer) and the keys of its lists (of
// products, features, upgrade codes and components, per user and per machine). They exist on
// every Windows; the first install makes them in a fresh Wine prefix, and no uninstall removes
// them on either system. Their contents do count. Also less Wine's scratch keys of settings a
// running program read (HKCU\Software\Wine\Temporary System Parameters), which no package
// writes, and Wine's records of its menu mirrors (below), which Windows has no counterpart of.
std::vector<std::wstring> leftBehind(const Snapshot &before, const Snapshot &after);

// Wine mirrors each Start-menu shortcut into the Linux desktop's menus: winemenubuilder, started
// when a shortcut is written, writes a .desktop and a .menu file into the Linux home and records
// each as a value of HKCU\Software\Wine\MenuFiles; nothing removes them with the shortcut.
// It also draws the program's icon into the home's icon theme. Windows has no such thing. These
// wait for the builder to finish, then delete the files and values made since before, and the
// icons, so the prefix and the home are left as they were.
void waitForWineMenuBuilder();
void removeWineMenuMirrors(const Snapshot &before);

} // namespace installtest
