#include "system/ChildProcess.h"

#include "system/Worker.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace sys {
namespace {

std::vector<char *> pointersTo(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

int spawnChild(SpawnRequest &request, int &pid)
{
    posix_spawn_file_actions_t actions;
    if (int error = posix_spawn_file_actions_init(&actions))
        return error;
    posix_spawnattr_t attributes;
    if (int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }

    int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!error && !request.inheritHandles)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!error && !request.currentDirectory.empty())
        error = posix_spawn_file_actions_addchdir_np(&actions, request.currentDirectory.c_str());

    // A new process starts with no blocked and no ignored signals, whatever the starting
    // thread had.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error && request.newProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        error = posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (!error)
        error = posix_spawnattr_setflags(&attributes, flags);

    if (!error) {
        const auto argv = pointersTo(request.arguments);
        const auto ownEnvp = pointersTo(request.environment);
        char *const *envp = request.ownEnvironment ? ownEnvp.data() : environ;
        pid_t child = 0;
        error = request.searchPath
                    ? posix_spawnp(&child, request.program.c_str(), &actions, &attributes, argv.data(), envp)
                    : posix_spawn(&child, request.program.c_str(), &actions, &attributes, argv.data(), envp);
        pid = child;
    }

    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

int startDetached(SpawnRequest request)
{
    int pid = 0;
    if (const int error = spawnChild(request, pid))
        return error;
    try {
        sys::startWorker([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        });
    } catch (const std::system_error &) {
        // No thread for the wait: the child runs on and is reaped when this program ends.
    }
    return 0;
}

} // namespace sys
