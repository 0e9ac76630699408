/*
 * Looks up small icons as indexes into the system image list, for one concrete item or for a kind
 * of file. Concrete items go to the shell by identifier list; kinds are asked for by a made-up
 * name and attributes, and TypeIcons keeps the results so that a known extension needs no second
 * lookup. Beside the index it stores whether such items may have icons of their own, which for
 * files the fixed list and the registry decide.
 */
#include "framework/win32/ShellIcons.h"

#include "system/ComApartment.h"

#include <shellapi.h>

#include <cwctype>

namespace framework::win32 {

// Fetched on the first call and kept. The list belongs to the system, so callers must not destroy
// it.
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
    // With SHGFI_ATTR_SPECIFIED this field is also input: it limits the query to the share
    // attribute.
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

namespace {

int iconOfKind(const wchar_t *name, DWORD attributes)
{
    SHFILEINFOW info{};
    sys::ensureComApartment();
    // SHGFI_USEFILEATTRIBUTES makes the shell go by name and attributes alone, so no such file
    // needs to exist.
    if (!SHGetFileInfoW(name, attributes, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return -1;
    return info.iIcon;
}

std::wstring registryText(const std::wstring &key)
{
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    // Left unexpanded, so a %1 in the value reaches the caller as written. A missing value, or one
    // too long for the buffer, gives empty text.
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                     text, &size)
        != ERROR_SUCCESS)
        return {};
    return text;
}

bool hasKey(const std::wstring &key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Whether the registered type of an extension lets each item pick its icon.
bool typeHasItemIcons(const std::wstring &extension)
{
    // The types whose items always bring their own icons, whatever a registry says of them.
    for (const wchar_t *own : {L".exe", L".lnk", L".ico", L".cur", L".ani", L".url", L".scr", L".pif"}) {
        if (extension == own)
            return true;
    }
    // The settings may sit under the extension itself or under the type its default value names,
    // for example .txt and txtfile.
    std::wstring keys[2] = {extension, registryText(extension)};
    for (const std::wstring &key : keys) {
        if (key.empty())
            continue;
        if (registryText(key + L"\\DefaultIcon").find(L"%1") != std::wstring::npos || hasKey(key + L"\\shellex\\IconHandler"))
            return true;
    }
    return false;
}

} // namespace

TypeIcons::Answer TypeIcons::folder()
{
    if (!folder_)
        folder_ = Answer{iconOfKind(L"folder", FILE_ATTRIBUTE_DIRECTORY), true};
    return *folder_;
}

TypeIcons::Answer TypeIcons::file(std::wstring_view fileName)
{
    const std::size_t dot = fileName.find_last_of(L'.');
    std::wstring extension(dot == std::wstring_view::npos ? std::wstring_view() : fileName.substr(dot));
    for (wchar_t &c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    const auto known = byExtension_.find(extension);
    if (known != byExtension_.end())
        return known->second;
    // Report.TXT is cached as .txt and asked for as file.txt. A name without a dot is asked for as
    // file and does not count as having its own icons.
    const Answer answer{iconOfKind((L"file" + extension).c_str(), FILE_ATTRIBUTE_NORMAL),
                        !extension.empty() && typeHasItemIcons(extension)};
    byExtension_.emplace(std::move(extension), answer);
    return answer;
}

UINT sharedOverlayState()
{
    // The system image list's first overlay is the shared hand, on Windows since the first shell.
    return INDEXTOOVERLAYMASK(1);
}

} // namespace framework::win32
