#include "shell/WinShell.h"

#include "shell/FileSystemPath.h"
#include "shell/Utf16.h"
#include "system/ComApartment.h"

#include <shellapi.h>

#include <cstdio>
#include <iterator>

namespace shell::win {

ComRef<IShellFolder> desktopFolder()
{
    ComRef<IShellFolder> desktop;
    if (sys::ensureComApartment())
        SHGetDesktopFolder(desktop.put());
    return desktop;
}

ComRef<IShellFolder> bindToFolder(const ItemIdList &folder, HRESULT *result)
{
    ComRef<IShellFolder> desktop = desktopFolder();
    HRESULT answer = E_FAIL;
    ComRef<IShellFolder> bound;
    if (desktop && folder.isDesktop()) {
        answer = S_OK;
        bound = std::move(desktop);
    } else if (desktop) {
        answer = desktop->BindToObject(folder.raw(), nullptr, IID_IShellFolder,
                                       reinterpret_cast<void **>(bound.put()));
        if (FAILED(answer))
            bound.reset();
    }
    if (result)
        *result = answer;
    return bound;
}

ComRef<IShellFolder> bindToParent(const ItemIdList &item, PCUITEMID_CHILD &last)
{
    last = nullptr;
    ComRef<IShellFolder> parent;
    if (item.isDesktop() || !sys::ensureComApartment())
        return parent;
    if (FAILED(SHBindToParent(item.raw(), IID_IShellFolder, reinterpret_cast<void **>(parent.put()), &last))) {
        parent.reset();
        last = nullptr;
    }
    return parent;
}

SFGAOF attributesOf(IShellFolder *folder, PCUITEMID_CHILD child, SFGAOF wanted)
{
    SFGAOF attributes = wanted;
    if (FAILED(folder->GetAttributesOf(1, &child, &attributes)))
        return 0;
    return attributes & wanted;
}

bool displayName(IShellFolder *folder, PCUITEMID_CHILD child, SHGDNF flags, std::wstring &out)
{
    out.clear();
    STRRET name;
    if (FAILED(folder->GetDisplayNameOf(child, flags, &name)))
        return false;
    switch (name.uType) {
    case STRRET_WSTR:
        if (!name.pOleStr)
            return false;
        out.assign(name.pOleStr);
        CoTaskMemFree(name.pOleStr);
        return true;
    case STRRET_OFFSET:
    case STRRET_CSTR: {
        // Old-style folders answer in the system code page.
        const char *text = name.uType == STRRET_CSTR
            ? name.cStr
            : reinterpret_cast<const char *>(child) + name.uOffset;
        const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (length <= 0)
            return false;
        out.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), length);
        out.resize(static_cast<std::size_t>(length - 1));
        return true;
    }
    default:
        return false;
    }
}

void appendUtf8(std::wstring_view text, std::string &out)
{
    shell::appendUtf8(text.data(), text.size(), out);
}

std::string toUtf8(std::wstring_view text)
{
    std::string out;
    appendUtf8(text, out);
    return out;
}

std::wstring toWide(std::string_view utf8)
{
    return utf16FromUtf8<wchar_t>(utf8);
}

void trimTrailingSeparators(std::wstring &path)
{
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) {
        if (path.size() == 3 && path[1] == L':')
            break;
        path.pop_back();
    }
}

std::optional<std::wstring> fileSystemPathOf(LPCITEMIDLIST id)
{
    if (!sys::ensureComApartment())
        return std::nullopt;
    // Room for the longest path the system knows, kept per thread: this runs for every shown
    // row, and 64 KiB made and cleared each time would cost more than the call. A plain array:
    // a thread-local with a destructor can keep the process from ending (ComApartment_win32.cpp).
    thread_local wchar_t buffer[32768];
    buffer[0] = L'\0';
    if (!SHGetPathFromIDListEx(id, buffer, static_cast<DWORD>(std::size(buffer)), GPFIDL_DEFAULT))
        return std::nullopt;
    std::wstring path(buffer);
    if (!isWindowsFileSystemPath(path))
        return std::nullopt;
    trimTrailingSeparators(path);
    return path;
}

std::string errorText(HRESULT result, std::string_view item)
{
    wchar_t *message = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(result), 0,
                                        reinterpret_cast<wchar_t *>(&message), 0, nullptr);
    std::string text;
    if (length && message) {
        std::wstring_view view(message, length);
        while (!view.empty() && (view.back() == L'\n' || view.back() == L'\r' || view.back() == L' '
                                 || view.back() == L'.'))
            view.remove_suffix(1);
        text = toUtf8(view);
        // Some texts are patterns ("Bad EXE format for %1").
        const std::string_view insert = item.empty() ? std::string_view("the item") : item;
        for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + insert.size()))
            text.replace(at, 2, insert);
    }
    if (message)
        LocalFree(message);
    if (text.empty()) {
        char number[32];
        std::snprintf(number, sizeof number, "error 0x%08lX", static_cast<unsigned long>(result));
        text = number;
    }
    return text;
}

DWORD errorOfShellExecuteAnswer(std::uintptr_t answer)
{
    switch (answer) {
    case SE_ERR_FNF:
        return ERROR_FILE_NOT_FOUND;
    case SE_ERR_PNF:
        return ERROR_PATH_NOT_FOUND;
    case SE_ERR_ACCESSDENIED:
        return ERROR_ACCESS_DENIED;
    case SE_ERR_OOM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ERROR_BAD_FORMAT:
        return ERROR_BAD_FORMAT;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    default:
        return answer > 32 ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
    }
}

} // namespace shell::win
