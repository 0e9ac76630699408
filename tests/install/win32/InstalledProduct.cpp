#include "InstalledProduct.h"

#include <msi.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwctype>

namespace installtest {
namespace {

std::wstring lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

std::vector<std::wstring> subkeysOf(HKEY key)
{
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            names.emplace_back(name);
    }
    return names;
}

std::map<std::wstring, std::wstring> valuesOf(HKEY key)
{
    std::map<std::wstring, std::wstring> values;
    wchar_t name[16384];
    BYTE data[8192];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = static_cast<DWORD>(std::size(name));
        DWORD type = 0;
        DWORD size = sizeof data - sizeof(wchar_t);
        const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            data[size] = 0;
            data[size + 1] = 0;
            values[name] = reinterpret_cast<const wchar_t *>(data);
        } else if (type == REG_DWORD && size == sizeof(DWORD)) {
            DWORD number = 0;
            memcpy(&number, data, sizeof number);
            values[name] = std::to_wstring(number);
        }
    }
    return values;
}

std::wstring upper(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

// Windows Installer's packed form of a product code back to the code: the first three groups
// reversed, and each later byte's two digits swapped.
std::wstring unpackedProductCode(const std::wstring &packed)
{
    if (packed.size() != 32)
        return upper(packed);
    std::wstring code = L"{";
    code += std::wstring(packed.rbegin() + 24, packed.rend()) + L"-";
    code += std::wstring(packed.rbegin() + 20, packed.rbegin() + 24) + L"-";
    code += std::wstring(packed.rbegin() + 16, packed.rbegin() + 20) + L"-";
    for (std::size_t at = 16; at < 32; at += 2) {
        if (at == 20)
            code += L"-";
        code += packed[at + 1];
        code += packed[at];
    }
    return upper(code + L"}");
}

void collectEntries(HKEY root, const wchar_t *rootName, const std::wstring &path, REGSAM view, const std::wstring &displayName,
                    std::vector<UninstallEntry> &into)
{
    HKEY list = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &list) != ERROR_SUCCESS)
        return;
    for (const std::wstring &name : subkeysOf(list)) {
        HKEY entry = nullptr;
        if (RegOpenKeyExW(list, name.c_str(), 0, KEY_READ | view, &entry) != ERROR_SUCCESS)
            continue;
        UninstallEntry found{std::wstring(rootName) + L"\\" + path + L"\\" + name, upper(name), valuesOf(entry)};
        RegCloseKey(entry);
        if (found.value(L"DisplayName") == displayName
            && std::none_of(into.begin(), into.end(), [&](const UninstallEntry &e) { return lower(e.key) == lower(found.key); }))
            into.push_back(found);
    }
    RegCloseKey(list);
}

} // namespace

long msiexec(const std::wstring &arguments)
{
    std::wstring commandLine = L"msiexec.exe " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return -1;
    CloseHandle(started.hThread);
    long code = -1;
    if (WaitForSingleObject(started.hProcess, 120000) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(started.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(started.hProcess, 1);
    }
    CloseHandle(started.hProcess);
    return code;
}

std::wstring UninstallEntry::value(const wchar_t *name) const
{
    const auto found = values.find(name);
    return found == values.end() ? L"" : found->second;
}

std::vector<UninstallEntry> uninstallEntries(const std::wstring &displayName)
{
    std::vector<UninstallEntry> entries;
    const std::wstring uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        collectEntries(HKEY_CURRENT_USER, L"HKCU", uninstall, view, displayName, entries);
        collectEntries(HKEY_LOCAL_MACHINE, L"HKLM", uninstall, view, displayName, entries);
    }
    const std::wstring userData = L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
    HKEY users = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, userData.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &users) == ERROR_SUCCESS) {
        for (const std::wstring &user : subkeysOf(users)) {
            HKEY products = nullptr;
            if (RegOpenKeyExW(users, (user + L"\\Products").c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &products) != ERROR_SUCCESS)
                continue;
            for (const std::wstring &product : subkeysOf(products)) {
                HKEY properties = nullptr;
                if (RegOpenKeyExW(products, (product + L"\\InstallProperties").c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &properties)
                    != ERROR_SUCCESS)
                    continue;
                UninstallEntry found{L"HKLM\\" + userData + L"\\" + user + L"\\Products\\" + product + L"\\InstallProperties",
                                     unpackedProductCode(product), valuesOf(properties)};
                RegCloseKey(properties);
                if (found.value(L"DisplayName") == displayName)
                    entries.push_back(found);
            }
            RegCloseKey(products);
        }
        RegCloseKey(users);
    }
    return entries;
}

std::vector<std::wstring> relatedProducts(const std::wstring &upgradeCode)
{
    std::vector<std::wstring> products;
    wchar_t product[39] = {};
    for (DWORD index = 0; MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, index, product) == ERROR_SUCCESS; ++index)
        products.emplace_back(product);
    return products;
}

std::wstring productInfo(const std::wstring &productCode, const wchar_t *property)
{
    wchar_t value[1024] = {};
    DWORD length = static_cast<DWORD>(std::size(value));
    return MsiGetProductInfoW(productCode.c_str(), property, value, &length) == ERROR_SUCCESS ? value : L"";
}

bool productInstalled(const std::wstring &productCode)
{
    return MsiQueryProductStateW(productCode.c_str()) == INSTALLSTATE_DEFAULT;
}

bool installedPerMachine(const std::wstring &productCode)
{
    wchar_t value[64] = {};
    DWORD length = static_cast<DWORD>(std::size(value));
    return MsiGetProductInfoExW(productCode.c_str(), nullptr, MSIINSTALLCONTEXT_MACHINE, L"VersionString", value, &length)
           == ERROR_SUCCESS;
}

Shortcut readShortcut(const std::wstring &path)
{
    Shortcut shortcut;
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void **>(&link))))
        return shortcut;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {};
            wchar_t folder[MAX_PATH] = {};
            shortcut.read = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK;
            link->GetWorkingDirectory(folder, MAX_PATH);
            shortcut.target = target;
            shortcut.workingDirectory = folder;
        }
        file->Release();
    }
    link->Release();
    return shortcut;
}

std::wstring fileVersion(const std::wstring &path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (!size)
        return {};
    std::vector<BYTE> record(size);
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, size, record.data())
        || !VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize) || !fixed)
        return {};
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"."
           + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

std::wstring shellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    std::wstring folder = path;
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

bool samePath(std::wstring a, std::wstring b)
{
    for (std::wstring *path : {&a, &b}) {
        while (!path->empty() && path->back() == L'\\')
            path->pop_back();
        *path = lower(*path);
    }
    return a == b;
}

bool fileExists(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace installtest
