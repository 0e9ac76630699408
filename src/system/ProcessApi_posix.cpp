/*
 * Starts child processes on POSIX behind the Windows calls for creating, waiting on, querying and
 * closing them. CreateProcessA checks its arguments, turns them into a spawn request and hands
 * that to a worker thread, which starts the child, records the outcome and stays to reap it. The
 * caller, the worker and both returned handles meet in one shared ProcessRecord, whose phase
 * changes wake whoever waits. Failures come back as return values, with the error code kept for
 * GetLastError.
 */
#include "system/ProcessApi.h"

#include "system/ChildProcess.h"
#include "system/CommandLineWords.h"
#include "system/Worker.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace winapi {

namespace {

// One value per thread, so a failure in one thread cannot overwrite the code another is about to
// read. Calls that succeed leave it as it was.
thread_local DWORD lastError = ERROR_SUCCESS;

BOOL fail(DWORD error)
{
    lastError = error;
    return FALSE;
}

// Set on application-defined error codes; keeps an errno without a Windows counterpart apart
// from the system's own numbers.
constexpr DWORD kApplicationErrorBit = 0x20000000;

DWORD errorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOEXEC:
    case ELIBBAD:
        return ERROR_BAD_FORMAT;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EAGAIN:
        return ERROR_NO_PROC_SLOTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case E2BIG:
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    default:
        // An errno is small enough to leave the marker bit alone: EIO, 5 on Linux, becomes
        // 0x20000005.
        return kApplicationErrorBit + static_cast<DWORD>(error);
    }
}

bool isFolder(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Linux says ENOENT both for a missing program and for a missing folder on the way to it;
// Windows tells the two apart.
DWORD startError(int error, const std::string &program)
{
    if (error == ENOENT) {
        const auto slash = program.rfind('/');
        // For /opt/tool/run the folder checked is /opt/tool. For /run the part before the slash is
        // empty, so the root is named outright. A bare name such as run stays a missing file.
        if (slash != std::string::npos && !isFolder(slash == 0 ? std::string("/") : program.substr(0, slash)))
            return ERROR_PATH_NOT_FOUND;
    }
    return errorFromErrno(error);
}

// The exit status as the program chose it, or 0x100 + N for an end by signal N.
DWORD exitCodeFromStatus(int status)
{
    // Signal 9 gives 0x109, or 265, which lies above the 0 to 255 an exit status can hold.
    if (WIFSIGNALED(status))
        return 0x100 + static_cast<DWORD>(WTERMSIG(status));
    return static_cast<DWORD>(WEXITSTATUS(status));
}

// Shared by both handles of a started process and by the thread that starts and reaps it.
struct ProcessRecord {
    // Moves from Starting to StartFailed, or to Running and then Ended, and never goes back.
    // createProcess waits for Starting to be left, WaitForSingleObject for Ended.
    enum class Phase { Starting, StartFailed, Running, Ended };

    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Starting;
    int startErrno = 0;
    pid_t pid = 0;
    DWORD exitCode = STILL_ACTIVE;
    DWORD exitCodeError = ERROR_SUCCESS; // set when the end was seen but its status was lost
};

enum class HandleKind : std::uint32_t { Process = 0x50524f43, Thread = 0x54485244 };

// What a HANDLE points at. Each handle is an object of its own with a share in the record, so
// closing one leaves the other usable.
struct HandleObject {
    HandleKind kind;
    std::shared_ptr<ProcessRecord> process;
};

HandleObject *handleObject(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto *object = static_cast<HandleObject *>(handle);
    if (object->kind != HandleKind::Process && object->kind != HandleKind::Thread)
        return nullptr;
    return object;
}

// Runs on a thread of its own for as long as the child lives: starting it here and reaping it
// here means no child is ever left behind without someone to wait for it, whatever becomes of
// its handles, and nothing blocks the caller.
void startAndReap(const std::shared_ptr<ProcessRecord> &record, sys::SpawnRequest request)
{
    int pid = 0;
    const int error = sys::spawnChild(request, pid);
    {
        std::lock_guard lock(record->mutex);
        if (error) {
            record->phase = ProcessRecord::Phase::StartFailed;
            record->startErrno = error;
        } else {
            record->phase = ProcessRecord::Phase::Running;
            record->pid = pid;
        }
    }
    record->changed.notify_all();
    if (error)
        return;

    int status = 0;
    pid_t reaped;
    // A signal handler can interrupt waitpid without the child having ended, so EINTR only means
    // asking again.
    do {
        reaped = ::waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    const int waitErrno = reaped < 0 ? errno : 0;
    {
        std::lock_guard lock(record->mutex);
        // Ended is set even when the status was lost, or waiters would sleep for good. ECHILD, 10
        // on Linux, is then kept as 0x2000000A for GetExitCodeProcess to report.
        record->phase = ProcessRecord::Phase::Ended;
        if (waitErrno) // e.g. SIGCHLD set to be ignored: the system reaped it and kept no status
            record->exitCodeError = errorFromErrno(waitErrno);
        else
            record->exitCode = exitCodeFromStatus(status);
    }
    record->changed.notify_all();
}

std::vector<std::string> readEnvironmentBlock(const void *block)
{
    std::vector<std::string> environment;
    // Entries lie back to back, each with its own zero byte, and the caller must close the block
    // with an empty one. A block that starts with a zero byte gives an empty list.
    for (const char *entry = static_cast<const char *>(block); *entry; entry += std::strlen(entry) + 1)
        environment.emplace_back(entry);
    return environment;
}

BOOL createProcess(const char *applicationName, const char *commandLine, BOOL inheritHandles, DWORD creationFlags,
                   const void *environmentBlock, const char *currentDirectory, const STARTUPINFOA *startupInfo,
                   PROCESS_INFORMATION *processInformation)
{
    if (!startupInfo || !processInformation)
        return fail(ERROR_INVALID_PARAMETER);
    // Flags not handled here are refused rather than dropped silently. STARTF_USESHOWWINDOW, and
    // NORMAL_PRIORITY_CLASS below, are let in but change nothing.
    if ((startupInfo->dwFlags & ~STARTF_USESHOWWINDOW) != 0)
        return fail(ERROR_INVALID_PARAMETER);
    if ((creationFlags & ~(CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS)) != 0)
        return fail(ERROR_INVALID_PARAMETER);

    sys::SpawnRequest request;
    if (commandLine)
        request.arguments = sys::splitCommandLine(commandLine);
    // With an application name, the command line supplies only the arguments, its first word
    // included. Without one, that first word doubles as the program: ls -l runs ls with the
    // arguments ls and -l.
    if (applicationName) {
        request.program = applicationName;
        request.searchPath = false;
        if (request.arguments.empty())
            request.arguments.push_back(request.program);
    } else {
        if (request.arguments.empty())
            return fail(ERROR_INVALID_PARAMETER);
        request.program = request.arguments.front();
    }
    if (environmentBlock) {
        request.ownEnvironment = true;
        request.environment = readEnvironmentBlock(environmentBlock);
    }
    if (currentDirectory) {
        if (!isFolder(currentDirectory))
            return fail(ERROR_DIRECTORY);
        request.currentDirectory = currentDirectory;
    }
    request.newProcessGroup = (creationFlags & CREATE_NEW_PROCESS_GROUP) != 0;
    request.inheritHandles = inheritHandles != FALSE;
    // Kept because request is moved into the worker, while startError needs the name afterwards.
    const std::string program = request.program;

    // The record and both handle objects are allocated before the worker starts, so running out of
    // memory here cannot leave a child running that the caller has no handle to.
    auto record = std::make_shared<ProcessRecord>();
    auto processHandle = std::make_unique<HandleObject>(HandleObject{HandleKind::Process, record});
    auto threadHandle = std::make_unique<HandleObject>(HandleObject{HandleKind::Thread, record});
    try {
        sys::startWorker([record, request = std::move(request)]() mutable { startAndReap(record, std::move(request)); });
    } catch (const std::system_error &error) {
        return fail(errorFromErrno(error.code().value()));
    }

    std::unique_lock lock(record->mutex);
    // Lasts only until the start is decided, not for the child's life. A short-lived child may
    // already be Ended here, which counts as started too, and its pid is still in the record.
    record->changed.wait(lock, [&] { return record->phase != ProcessRecord::Phase::Starting; });
    if (record->phase == ProcessRecord::Phase::StartFailed)
        return fail(startError(record->startErrno, program));

    processInformation->dwProcessId = static_cast<DWORD>(record->pid);
    processInformation->dwThreadId = static_cast<DWORD>(record->pid); // the first thread's id is the pid
    processInformation->hProcess = processHandle.release();
    processInformation->hThread = threadHandle.release();
    return TRUE;
}

} // namespace

BOOL CreateProcessA(const char *lpApplicationName, char *lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL bInheritHandles, DWORD dwCreationFlags, void *lpEnvironment, const char *lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation)
{
    try {
        return createProcess(lpApplicationName, lpCommandLine, bInheritHandles, dwCreationFlags, lpEnvironment,
                             lpCurrentDirectory, lpStartupInfo, lpProcessInformation);
    } catch (const std::bad_alloc &) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

BOOL GetExitCodeProcess(HANDLE hProcess, DWORD *lpExitCode)
{
    HandleObject *object = handleObject(hProcess);
    if (!object || object->kind != HandleKind::Process)
        return fail(ERROR_INVALID_HANDLE);
    if (!lpExitCode)
        return fail(ERROR_INVALID_PARAMETER);
    ProcessRecord &record = *object->process;
    std::lock_guard lock(record.mutex);
    // A child still running is no failure: the call succeeds and STILL_ACTIVE is the answer.
    if (record.phase != ProcessRecord::Phase::Ended) {
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    if (record.exitCodeError != ERROR_SUCCESS)
        return fail(record.exitCodeError);
    *lpExitCode = record.exitCode;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    HandleObject *object = handleObject(hHandle);
    if (!object) {
        lastError = ERROR_INVALID_HANDLE;
        return WAIT_FAILED;
    }
    ProcessRecord &record = *object->process;
    std::unique_lock lock(record.mutex);
    const auto ended = [&] { return record.phase == ProcessRecord::Phase::Ended; };
    // INFINITE needs a branch of its own: taken as a number of milliseconds it would run out after
    // about 49.7 days. A timeout of 0 only polls, since wait_for tests the condition before it
    // gives up. Thread handles wait for the process's end too, as they share its record.
    if (dwMilliseconds == INFINITE)
        record.changed.wait(lock, ended);
    else if (!record.changed.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), ended))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE hObject)
{
    HandleObject *object = handleObject(hObject);
    if (!object)
        return fail(ERROR_INVALID_HANDLE);
    // Gives up this handle's share only. The child runs on, and the worker's own share keeps the
    // record alive until it has reaped it.
    delete object;
    return TRUE;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}

} // namespace winapi
