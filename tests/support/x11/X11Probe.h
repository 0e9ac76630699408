// Drives real programs on a private X server: starts Xvfb, finds a program's top-level window,
// waits for it to be mapped, and asks it to close as a window manager's close button would.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace x11probe {

// An Xvfb of our own on a free display number; stopped with the object.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string &display() const { return display_; } // ":N"

private:
    int pid_ = -1;
    std::string display_;
};

class X11Probe
{
public:
    explicit X11Probe(const std::string &display);
    ~X11Probe();
    X11Probe(const X11Probe &) = delete;
    X11Probe &operator=(const X11Probe &) = delete;

    bool connected() const { return connection_ != nullptr; }

    // Starts listening for top-level windows being mapped; call before starting the program.
    void watchTopLevelMaps();
    // Waits for the next top-level window to be mapped; its id, or nullopt on timeout.
    std::optional<std::uint32_t> waitForMap(std::chrono::milliseconds timeout);

    // Polls the top-level windows for one whose title is exactly title.
    std::optional<std::uint32_t> waitForWindowTitled(const std::string &title, std::chrono::milliseconds timeout);
    std::string titleOf(std::uint32_t window);
    // The bytes of a window's property of any type, as stored (WM_CLASS: "instance\0class\0");
    // empty when the window has none.
    std::string propertyOf(std::uint32_t window, const char *name);

    // Sends WM_DELETE_WINDOW, as the close button of a window manager does.
    void requestClose(std::uint32_t window);

private:
    std::uint32_t atom(const char *name);

    xcb_connection_t *connection_ = nullptr;
    std::uint32_t root_ = 0;
};

// Starts program (no arguments) on the X display with this process's environment, less the
// display, platform and any overrides, plus the overrides ("NAME=value"). Its pid, or -1.
int startOnDisplay(const std::string &program, const std::string &display,
                   const std::vector<std::string> &overrides = {});

// Waits for a child process to end; its exit code, -1 for a signal, nullopt on timeout.
std::optional<int> waitForExit(int pid, std::chrono::milliseconds timeout);

// The process's peak resident memory (VmHWM) in KiB, or -1.
long peakMemoryKiB(int pid);

} // namespace x11probe
