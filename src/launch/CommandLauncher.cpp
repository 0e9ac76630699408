#include "launch/CommandLauncher.h"

#include "launch/MessageTexts.h"
#include "system/ProcessApi.h"

#include <cstdio>
#include <vector>

using namespace winapi;

namespace launch {

namespace {

// Fills a printf pattern. Whatever the arguments hold (the command line may carry percent
// signs) is copied as it stands; only the pattern is read for directives.
template <typename... Args>
std::string formatText(const char *pattern, Args... arguments)
{
    const int length = std::snprintf(nullptr, 0, pattern, arguments...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, arguments...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string startFailureText(DWORD error, const std::string &commandLine)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return formatText("%s %s (%s)", messageText(34).c_str(), messageText(23).c_str(), commandLine.c_str());
    case ERROR_PATH_NOT_FOUND:
        return formatText("%s %s (%s)", messageText(35).c_str(), messageText(23).c_str(), commandLine.c_str());
    case ERROR_BAD_FORMAT:
        return formatText("%s (%s)", messageText(33).c_str(), commandLine.c_str());
    default:
        return formatText("%s (%d) %s (%s)", messageText(36).c_str(), static_cast<int>(error),
                          messageText(37).c_str(), commandLine.c_str());
    }
}

// Waits on the process itself rather than reading its exit code until it is no longer
// STILL_ACTIVE: a process may well end with exit code 259, and a read loop would spin on the
// caller's thread for as long as the process runs.
void waitForEnd(HANDLE process, std::string &errorText)
{
    if (WaitForSingleObject(process, INFINITE) == WAIT_FAILED) {
        errorText = formatText("error (%d) waiting for Process end", static_cast<int>(GetLastError()));
        return;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process, &exitCode))
        errorText = formatText("error (%d) getting Process exit code", static_cast<int>(GetLastError()));
}

} // namespace

void runCommandLine(std::string commandLine, std::uint16_t showCommand, bool wait, std::string &errorText)
{
    errorText.clear();

    // Windows refuses a start without any command line with ERROR_INVALID_PARAMETER; Wine
    // crashes on it instead. So no such call is made, and the refusal is reported as Windows
    // would report it.
    if (commandLine.empty()) {
        errorText = startFailureText(ERROR_INVALID_PARAMETER, commandLine);
        return;
    }

    // The system may write into the command line it is given; the caller's text stays as it is.
    std::vector<char> writableCommandLine(commandLine.begin(), commandLine.end());
    writableCommandLine.push_back('\0');

    STARTUPINFOA startupInfo{};
    startupInfo.cb = sizeof(startupInfo);
    startupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = showCommand;
    PROCESS_INFORMATION processInformation{};

    if (!CreateProcessA(nullptr, writableCommandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startupInfo,
                        &processInformation)) {
        errorText = startFailureText(GetLastError(), commandLine);
        return;
    }

    CloseHandle(processInformation.hThread);
    if (wait)
        waitForEnd(processInformation.hProcess, errorText);
    CloseHandle(processInformation.hProcess);
}

} // namespace launch
