// The real program on a real (virtual) X display: it shows its window and ends with 0 on close,
// and a desktop can tell the window's desktop entry from it.
#include "X11Probe.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The program started on a virtual display of its own; killed at the end if it still runs.
class RealProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        ASSERT_TRUE(probe.connected());
        pid = x11probe::startOnDisplay(VIRELDO_PROGRAM, server.display());
        ASSERT_GT(pid, 0);
    }

    void TearDown() override
    {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            x11probe::waitForExit(pid, 5s);
        }
    }

    std::optional<std::uint32_t> mainWindow() { return probe.waitForWindowTitled("Vireldo", 30s); }

    x11probe::XvfbServer server;
    x11probe::X11Probe probe{server.display()};
    int pid = -1;
    bool exited = false;
};

TEST_F(RealProgram, ShowsItsWindowAndEndsWithZeroWhenClosed)
{
    const auto window = mainWindow();
    ASSERT_TRUE(window.has_value()) << "no window titled Vireldo appeared";
    probe.requestClose(*window);

    const auto exitCode = x11probe::waitForExit(pid, 30s);
    exited = exitCode.has_value();
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end after its window was closed";
    EXPECT_EQ(*exitCode, 0);
}

// The program's icon comes after the window is on screen (decoding it waits for the map): the
// desktop must get it all the same, on the window it shows.
TEST_F(RealProgram, ItsWindowCarriesTheProgramsIcon)
{
    const auto window = mainWindow();
    ASSERT_TRUE(window.has_value()) << "no window titled Vireldo appeared";
    std::string icon;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((icon = probe.propertyOf(*window, "_NET_WM_ICON")).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);

    // width, height, then width x height pixels of 32 bits each, for every size the icon has
    ASSERT_GE(icon.size(), 8u) << "the window has no _NET_WM_ICON";
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::memcpy(&width, icon.data(), 4);
    std::memcpy(&height, icon.data() + 4, 4);
    EXPECT_GT(width, 0u);
    EXPECT_GT(height, 0u);
    EXPECT_GE(icon.size(), 8u + std::size_t{width} * height * 4u);
}

// The value of key in the desktop entry's text, empty when it has none.
std::string desktopEntryValue(const std::string &file, const std::string &key)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

// The installed entry is named by the program's id, not by the program file; on X11 a desktop
// pairs a window with its entry by the window's WM_CLASS, which must then be the entry's
// StartupWMClass, or the dock shows a nameless window with a stock icon.
TEST_F(RealProgram, ItsWindowsClassIsTheOneItsDesktopEntryNames)
{
    const std::string entryClass =
        desktopEntryValue(VIRELDO_SOURCE_DIR "/src/app/resources/vireldo.desktop", "StartupWMClass");
    EXPECT_FALSE(entryClass.empty()) << "the desktop entry names no StartupWMClass";

    const auto window = mainWindow();
    ASSERT_TRUE(window.has_value()) << "no window titled Vireldo appeared";
    const std::string wmClass = probe.propertyOf(*window, "WM_CLASS");

    // "instance\0class\0"
    const std::string instance = wmClass.substr(0, wmClass.find('\0'));
    const std::string className = instance.size() < wmClass.size()
        ? std::string(wmClass.c_str() + instance.size() + 1) : std::string();
    EXPECT_TRUE(className == entryClass || instance == entryClass)
        << "WM_CLASS is \"" << instance << "\", \"" << className << "\"; the entry names \"" << entryClass << "\"";
}

} // namespace
