// The real program on a real (virtual) X display: it shows its window and ends with 0 on close.
#include "X11Probe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>
#include <spawn.h>
#include <string>
#include <vector>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// The environment of this test with DISPLAY replaced and the offscreen platform dropped.
std::vector<std::string> environmentFor(const std::string &display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

TEST(RealProgram, ShowsItsWindowAndEndsWithZeroWhenClosed)
{
    x11probe::XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    x11probe::X11Probe probe(server.display());
    ASSERT_TRUE(probe.connected());

    std::vector<std::string> env = environmentFor(server.display());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VIRELDO_PROGRAM;
    char *argv[] = {program.data(), nullptr};

    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    const auto window = probe.waitForWindowTitled("Vireldo", 30s);
    ASSERT_TRUE(window.has_value()) << "no window titled Vireldo appeared";
    probe.requestClose(*window);

    const auto exitCode = x11probe::waitForExit(pid, 30s);
    if (!exitCode) {
        ::kill(pid, SIGKILL);
        x11probe::waitForExit(pid, 5s);
    }
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end after its window was closed";
    EXPECT_EQ(*exitCode, 0);
}

} // namespace
