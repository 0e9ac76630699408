// The real program on a real (virtual) X display: it shows its window and ends with 0 on close.
#include "X11Probe.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using namespace std::chrono_literals;

TEST(RealProgram, ShowsItsWindowAndEndsWithZeroWhenClosed)
{
    x11probe::XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    x11probe::X11Probe probe(server.display());
    ASSERT_TRUE(probe.connected());

    const int pid = x11probe::startOnDisplay(VIRELDO_PROGRAM, server.display());
    ASSERT_GT(pid, 0);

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
