#include "RunningProgram.h"

#include <algorithm>
#include <string>

namespace e2e {
namespace {

std::wstring besideThisProgram(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct Search {
    DWORD process;
    std::wstring className;
    std::wstring text; // empty: any
    HWND found = nullptr;
};

BOOL CALLBACK findTopLevel(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<Search *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || classOf(window) != search.className || !IsWindowVisible(window))
        return TRUE;
    if (!search.text.empty() && textOf(window) != search.text)
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

std::vector<std::string> fakeCommandLines(const std::wstring &log, std::size_t count, int timeoutMs)
{
    std::vector<std::string> lines;
    RunningProgram::waitFor(
        [&] {
            lines.clear();
            WIN32_FIND_DATAW found;
            const HANDLE search = FindFirstFileW((log + L".*").c_str(), &found);
            if (search == INVALID_HANDLE_VALUE)
                return count == 0;
            const std::wstring folder = log.substr(0, log.find_last_of(L'\\') + 1);
            do {
                const std::wstring name = found.cFileName;
                if (name.size() > 5 && name.compare(name.size() - 5, 5, L".part") == 0)
                    continue;
                HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    continue;
                char buffer[4096];
                DWORD read = 0;
                ReadFile(file, buffer, sizeof buffer, &read, nullptr);
                CloseHandle(file);
                std::string line(buffer, read);
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                lines.push_back(line);
            } while (FindNextFileW(search, &found));
            FindClose(search);
            return lines.size() >= count;
        },
        timeoutMs);
    return lines;
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

std::wstring textOf(HWND window)
{
    wchar_t text[1024] = {};
    send(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring comboItem(HWND combo, int index)
{
    wchar_t text[256] = {};
    send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

RunningProgram::RunningProgram(const std::wstring &folder, int showCommand, const std::wstring &fileName)
{
    const std::wstring program = folder + L"\\" + fileName;
    if (!CopyFileW(besideThisProgram(L"" VIRELDO_PROGRAM_BESIDE).c_str(), program.c_str(), FALSE)
        || !CopyFileW(besideThisProgram(L"cmd.exe").c_str(), (folder + L"\\cmd.exe").c_str(), FALSE))
        return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &started))
        return;
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
    WaitForInputIdle(process_, 20000);
    waitFor(
        [this] {
            Search search{processId_, L"Vireldo.Form", L"Vireldo"};
            EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
            window_ = search.found;
            return window_ != nullptr;
        },
        30000);
}

RunningProgram::~RunningProgram()
{
    if (!process_)
        return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

std::vector<HWND> RunningProgram::children(const wchar_t *className) const
{
    struct Collect {
        std::wstring className;
        std::vector<HWND> found;
    } collect{className, {}};
    if (window_) {
        EnumChildWindows(
            window_,
            [](HWND child, LPARAM data) -> BOOL {
                auto &c = *reinterpret_cast<Collect *>(data);
                if (classOf(child) == c.className)
                    c.found.push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&collect));
    }
    return collect.found;
}

HWND RunningProgram::child(const wchar_t *className, const wchar_t *parentClass) const
{
    for (HWND candidate : children(className)) {
        if (!parentClass || classOf(GetParent(candidate)) == parentClass)
            return candidate;
    }
    return nullptr;
}

HWND RunningProgram::topLevel(const wchar_t *className, int timeoutMs) const
{
    HWND found = nullptr;
    waitFor(
        [&] {
            Search search{processId_, className, {}};
            EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
            found = search.found;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

HWND RunningProgram::focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = window_ ? GetWindowThreadProcessId(window_, nullptr) : 0;
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

long RunningProgram::closeAndWait()
{
    if (!process_)
        return -1;
    if (window_)
        PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

void clickAt(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(at.x, 65535, width - 1);
        input.mi.dy = MulDiv(at.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

void postCharacters(HWND window, const std::wstring &text)
{
    for (wchar_t unit : text)
        PostMessageW(window, WM_CHAR, unit, 1);
}

void postKey(HWND window, UINT virtualKey)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | scan);
    PostMessageW(window, WM_KEYUP, virtualKey, 1 | scan | static_cast<LPARAM>(0xC0000000u));
}

} // namespace e2e
