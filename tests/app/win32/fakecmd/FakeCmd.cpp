// Stands in for the command interpreter in the web link's tests, found before the system's own
// because it lies beside the program: it writes how it was started (its command line and the
// window it was asked to show) to a file of its own, VIRELDO_FAKE_CMD_LOG followed by its process
// number, and ends. No browser opens.
#include <windows.h>

#include <string>

int main()
{
    wchar_t logPath[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VIRELDO_FAKE_CMD_LOG", logPath, MAX_PATH))
        return 1;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    std::wstring line = GetCommandLineW();
    line += L"|show=";
    line += (startup.dwFlags & STARTF_USESHOWWINDOW) ? std::to_wstring(startup.wShowWindow) : L"-";
    line += L"\n";
    const std::wstring logFile = std::wstring(logPath) + L"." + std::to_wstring(GetCurrentProcessId());
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), length, nullptr, nullptr);
    // Written under another name first: a reader never sees half a line.
    const std::wstring partFile = logFile + L".part";
    HANDLE log = CreateFileW(partFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(log);
    return MoveFileW(partFile.c_str(), logFile.c_str()) ? 0 : 1;
}
