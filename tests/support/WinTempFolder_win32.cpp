#include "WinTempFolder.h"

#include "shell/Utf16.h"

#include <windows.h>

#include <stdexcept>

namespace testsupport {
namespace {

void check(bool ok, const std::string &what)
{
    if (!ok)
        throw std::runtime_error(what + ": error " + std::to_string(GetLastError()));
}

// Everything below path, then path itself; read-only and hidden items too.
void removeTree(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (!DeleteFileW(path.c_str()))
            RemoveDirectoryW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L"..")
                removeTree(path + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

std::wstring widen(std::string_view utf8)
{
    return shell::utf16FromUtf8<wchar_t>(utf8);
}

std::string narrow(std::wstring_view text)
{
    std::string out;
    shell::appendUtf8(text.data(), text.size(), out);
    return out;
}

bool runningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

namespace {

std::string systemTempFolder()
{
    wchar_t temp[MAX_PATH + 1];
    check(GetTempPathW(MAX_PATH + 1, temp) != 0, "GetTempPathW");
    return narrow(temp);
}

} // namespace

WinTempFolder::WinTempFolder()
    : WinTempFolder(systemTempFolder())
{
}

WinTempFolder::WinTempFolder(const std::string &parent)
{
    std::wstring below = widen(parent);
    if (!below.empty() && below.back() != L'\\')
        below += L'\\';
    for (unsigned attempt = GetTickCount() ^ GetCurrentProcessId();; ++attempt) {
        const std::wstring candidate = below + L"vireldo-test-" + std::to_wstring(attempt % 1000000);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            root_ = narrow(candidate);
            return;
        }
        check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
    }
}

WinTempFolder::~WinTempFolder()
{
    removeTree(widen(root_));
}

std::string WinTempFolder::path(std::string_view relative) const
{
    return root_ + "\\" + std::string(relative);
}

void WinTempFolder::mkdir(std::string_view relative) const
{
    std::string partial = root_;
    std::size_t at = 0;
    while (at <= relative.size()) {
        const std::size_t end = std::min(relative.find('\\', at), relative.size());
        partial += "\\" + std::string(relative.substr(at, end - at));
        check(CreateDirectoryW(widen(partial).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS,
              "CreateDirectoryW " + partial);
        at = end + 1;
    }
}

void WinTempFolder::write(std::string_view relative, std::string_view content) const
{
    const HANDLE file = CreateFileW(widen(path(relative)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    check(file != INVALID_HANDLE_VALUE, "CreateFileW " + std::string(relative));
    DWORD written = 0;
    const bool ok = content.empty()
        || (WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)
            && written == content.size());
    CloseHandle(file);
    check(ok, "WriteFile " + std::string(relative));
}

void WinTempFolder::hide(std::string_view relative) const
{
    const std::wstring wide = widen(path(relative));
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    check(attributes != INVALID_FILE_ATTRIBUTES && SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN),
          "hide " + std::string(relative));
}

void WinTempFolder::setWriteTimeBack(std::string_view relative, int seconds) const
{
    // A folder opens only with backup semantics.
    HANDLE item = CreateFileW(widen(path(relative)).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    check(item != INVALID_HANDLE_VALUE, "open " + std::string(relative));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= static_cast<ULONGLONG>(seconds) * 10'000'000; // in 100 ns steps
    const FILETIME back{time.LowPart, time.HighPart};
    const bool set = SetFileTime(item, nullptr, nullptr, &back) != FALSE;
    CloseHandle(item);
    check(set, "set the write time of " + std::string(relative));
}

bool WinTempFolder::exists(std::string_view relative) const
{
    return GetFileAttributesW(widen(path(relative)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WinTempFolder::read(std::string_view relative) const
{
    const HANDLE file = CreateFileW(widen(path(relative)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

} // namespace testsupport
