// Vireldo as Windows sees it once a package has installed it, read from outside as Settings,
// the Start menu and Explorer read it: the uninstall entries, the Start-menu shortcut, the
// program file's version record; and msiexec run as a user runs it.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace installtest {

// msiexec.exe with these arguments (e.g. L"/i \"C:\\x.msi\" /qn"); its exit code, or -1 when it
// did not start or did not end within two minutes.
long msiexec(const std::wstring &arguments);

// An entry of the installed programs' list: its registry key and its values, texts as they are
// and numbers in decimal.
struct UninstallEntry {
    std::wstring key;
    std::wstring product; // the product code the entry belongs to, "{...}" in capitals
    std::map<std::wstring, std::wstring> values;
    std::wstring value(const wchar_t *name) const;
};
// Every entry whose DisplayName is name, wherever Windows keeps one: the Uninstall keys of
// HKCU and HKLM (64- and 32-bit views), and Windows Installer's per-user InstallProperties
// (HKLM\...\Installer\UserData\<user>\Products\<product>\InstallProperties, where Windows keeps a
// per-user package's entry; Wine 8 keeps one there and one in HKLM's Uninstall key, as Windows
// does for a per-machine package). One product may so have two entries; Settings lists it once.
std::vector<UninstallEntry> uninstallEntries(const std::wstring &displayName);

// The products of an upgrade code that Windows Installer knows as installed.
std::vector<std::wstring> relatedProducts(const std::wstring &upgradeCode);
// A product's property as Windows Installer answers (MsiGetProductInfoW); "" when it has none.
std::wstring productInfo(const std::wstring &productCode, const wchar_t *property);
bool productInstalled(const std::wstring &productCode);
// Whether Windows Installer holds the product as installed for the whole machine (rather than
// for this user): the context MsiGetProductInfoExW finds it in.
bool installedPerMachine(const std::wstring &productCode);

struct Shortcut {
    bool read = false;
    std::wstring target;
    std::wstring workingDirectory;
};
Shortcut readShortcut(const std::wstring &path);

// The version record's file version, "a.b.c.d"; "" when the file has none.
std::wstring fileVersion(const std::wstring &path);

// A shell folder's path (CSIDL_...), no trailing backslash.
std::wstring shellFolder(int csidl);
// Whether two paths name the same file or folder: case and a trailing backslash aside.
bool samePath(std::wstring a, std::wstring b);
bool fileExists(const std::wstring &path);
bool folderExists(const std::wstring &path);

} // namespace installtest
