// The program the Windows launcher tests start:
//   launch_helper <marker file> <release file or -> <exit code> [anything more]
// It waits until the release file exists (ten seconds at most; "-": no wait), then writes its
// own command line, byte for byte, into the marker file and ends with the exit code.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 4)
        return 100;
    const wchar_t *marker = arguments[1];
    const wchar_t *release = arguments[2];
    const DWORD exitCode = static_cast<DWORD>(std::wcstoul(arguments[3], nullptr, 10));
    if (std::wcscmp(release, L"-") != 0) {
        for (int i = 0; i < 500 && GetFileAttributesW(release) == INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(20);
    }
    // Written under a temporary name first, so the marker never shows half-written.
    const std::wstring partial = std::wstring(marker) + L".partial";
    const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 101;
    const char *line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(file);
    MoveFileW(partial.c_str(), marker);
    LocalFree(arguments);
    ExitProcess(exitCode);
}
