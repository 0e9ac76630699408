#include "SystemSnapshot.h"

#include <windows.h>

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

namespace installtest {
namespace {

std::wstring lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

std::wstring folderPath(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    return SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path : L"";
}

std::wstring withoutTrailingSlash(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

void listFolder(const std::wstring &folder, const std::wstring &skipped, Snapshot &into)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (lower(path) == skipped)
            continue;
        into.insert(L"file:" + lower(path));
        // A link to a folder elsewhere (Wine links the profile's Documents and the like into
        // the home folder) is no part of what an install writes.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            listFolder(path, skipped, into);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void listKey(HKEY key, const std::wstring &name, Snapshot &into)
{
    into.insert(L"key:" + lower(name));
    wchar_t entry[16384];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(entry));
        const LONG status = RegEnumValueW(key, index, entry, &length, nullptr, nullptr, nullptr, nullptr);
        // Any other answer ends the list: Wine's performance-counter keys (Perflib\009) answer
        // an error for every index, for ever.
        if (status != ERROR_SUCCESS)
            break;
        into.insert(L"value:" + lower(name) + L"\\" + lower(entry));
    }
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(entry));
        if (RegEnumKeyExW(key, index, entry, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(entry);
    }
    for (const std::wstring &subkey : subkeys) {
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &child) == ERROR_SUCCESS) {
            listKey(child, name + L"\\" + subkey, into);
            RegCloseKey(child);
        }
    }
}


} // namespace

Snapshot takeSnapshot()
{
    Snapshot snapshot;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t longTemp[MAX_PATH] = {};
    if (!GetLongPathNameW(temp, longTemp, MAX_PATH))
        wcscpy(longTemp, temp);
    const std::wstring skipped = lower(withoutTrailingSlash(longTemp));
    for (int csidl : {CSIDL_PROFILE, CSIDL_PROGRAM_FILES, CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_APPDATA}) {
        const std::wstring folder = withoutTrailingSlash(folderPath(csidl));
        if (!folder.empty())
            listFolder(folder, skipped, snapshot);
    }
    listFolder(folderPath(CSIDL_WINDOWS) + L"\\Installer", skipped, snapshot);
    const struct {
        HKEY root;
        const wchar_t *name;
    } roots[] = {{HKEY_CURRENT_USER, L"HKCU\\Software"}, {HKEY_LOCAL_MACHINE, L"HKLM\\Software"}};
    for (const auto &root : roots) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root.root, L"Software", 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
            listKey(key, root.name, snapshot);
            RegCloseKey(key);
        }
    }
    return snapshot;
}

std::vector<std::wstring> leftBehind(const Snapshot &before, const Snapshot &after)
{
    const std::wstring wineMenuFiles = L"value:hkcu\\software\\wine\\menufiles\\";
    const std::wstring appData = lower(withoutTrailingSlash(folderPath(CSIDL_APPDATA)));
    const std::wstring windows = lower(withoutTrailingSlash(folderPath(CSIDL_WINDOWS)));
    const std::wstring userData = L"key:hklm\\software\\microsoft\\windows\\currentversion\\installer\\userdata\\";
    std::vector<std::wstring> kept = {
        L"file:" + appData + L"\\microsoft\\installer",
        L"file:" + windows + L"\\installer",
        userData.substr(0, userData.size() - 1),
        L"key:hklm\\software\\microsoft\\windows\\currentversion\\installer\\upgradecodes",
    };
    for (const std::wstring root : {L"key:hkcu\\software\\microsoft\\installer", L"key:hklm\\software\\classes\\installer"}) {
        kept.push_back(root);
        for (const wchar_t *list : {L"\\features", L"\\products", L"\\upgradecodes", L"\\components"})
            kept.push_back(root + list);
    }
    std::vector<std::wstring> left;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(left));
    const auto isKept = [&](const std::wstring &entry) {
        if (std::find(kept.begin(), kept.end(), entry) != kept.end())
            return true;
        // Windows Installer's lists for one user (a SID), and their Components and Products.
        if (entry.rfind(userData, 0) == 0) {
            const std::wstring rest = entry.substr(userData.size());
            const std::size_t slash = rest.find(L'\\');
            if (slash == std::wstring::npos || rest.substr(slash) == L"\\components" || rest.substr(slash) == L"\\products")
                return true;
        }
        // Wine's scratch copy of settings a program reads (the started program reads the mouse's),
        // and its records of the menu mirrors, which removeWineMenuMirrors() takes away.
        return entry.find(L"\\software\\wine\\temporary system parameters") != std::wstring::npos
               || entry.rfind(wineMenuFiles, 0) == 0;
    };
    left.erase(std::remove_if(left.begin(), left.end(), isKept), left.end());
    return left;
}

void waitForWineMenuBuilder()
{
    for (int waited = 0; waited < 15000; waited += 100) {
        const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (processes == INVALID_HANDLE_VALUE)
            return;
        PROCESSENTRY32W process{};
        process.dwSize = sizeof process;
        bool running = false;
        for (BOOL more = Process32FirstW(processes, &process); more && !running; more = Process32NextW(processes, &process))
            running = lower(process.szExeFile) == L"winemenubuilder.exe";
        CloseHandle(processes);
        if (!running)
            return;
        Sleep(100);
    }
}

void removeWineMenuMirrors(const Snapshot &before)
{
    waitForWineMenuBuilder();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\MenuFiles", 0, KEY_READ | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    std::vector<std::wstring> made;
    wchar_t name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (!before.count(L"value:hkcu\\software\\wine\\menufiles\\" + lower(name)))
            made.emplace_back(name);
    }
    for (const std::wstring &file : made) {
        DeleteFileW(file.c_str()); // the value's name is the mirror's path, as Windows sees it
        RegDeleteValueW(key, file.c_str());
    }
    RegCloseKey(key);
    // The icons it drew for the mirrors, <hash>_vireldo.<index>.png in the home's icon theme.
    // Wine names the Linux home in WINEHOMEDIR, as an NT path (\??\Z:\...).
    wchar_t home[MAX_PATH] = {};
    if (made.empty() || !GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH))
        return;
    std::wstring icons = home;
    if (icons.rfind(L"\\??\\", 0) == 0)
        icons.erase(0, 4);
    icons += L"\\.local\\share\\icons\\hicolor";
    WIN32_FIND_DATAW size;
    const HANDLE sizes = FindFirstFileW((icons + L"\\*").c_str(), &size);
    if (sizes == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring apps = icons + L"\\" + size.cFileName + L"\\apps\\";
        WIN32_FIND_DATAW icon;
        const HANDLE found = FindFirstFileW((apps + L"*_vireldo.*.png").c_str(), &icon);
        if (found == INVALID_HANDLE_VALUE)
            continue;
        do
            DeleteFileW((apps + icon.cFileName).c_str());
        while (FindNextFileW(found, &icon));
        FindClose(found);
    } while (FindNextFileW(sizes, &size));
    FindClose(sizes);
}

} // namespace installtest
