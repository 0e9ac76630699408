// Start-up benchmark: time from process start until the first top-level window is mapped, and
// the peak memory then, for Vireldo and for a minimal Qt Widgets program, in interleaved runs
// on one private Xvfb. Prints medians and the ratios against the goals (1.3x time, 1.2x memory).
#include "X11Probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The result of one run. Its numbers count only when runOnce returned true: after a failed start
// they stay zero, and without a window the time is just the wait.
struct Sample {
    double milliseconds = 0;
    long peakKiB = 0;
};

// Runs one program from start to exit and tells whether it mapped a window within 60 seconds. It
// waits for the process to end before returning, so that runs do not compete with each other.
bool runOnce(x11probe::X11Probe &probe, const std::string &program, const std::string &display,
             const std::string &home, Sample &out)
{
    // The watch begins before the start, so that a window mapped very early is not missed.
    probe.watchTopLevelMaps();
    const auto start = Clock::now();
    const int pid = x11probe::startOnDisplay(program, display,
                                             {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                              "XDG_DATA_HOME=" + home + "/.local/share",
                                              "XDG_CACHE_HOME=" + home + "/.cache"});
    if (pid <= 0)
        return false;
    const auto window = probe.waitForMap(60s);
    // Taken before the pause below, which therefore adds nothing to the measured time.
    const auto shown = Clock::now();
    // Let the first paint finish before reading the peak.
    std::this_thread::sleep_for(300ms);
    // Read while the program still runs and before it is asked to close, so that closing does not
    // count.
    out.peakKiB = x11probe::peakMemoryKiB(pid);
    out.milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
    if (window)
        probe.requestClose(*window);
    // A run without a window got no close request, so it normally spends the full 10 seconds here
    // and is then killed.
    if (!x11probe::waitForExit(pid, 10s)) {
        ::kill(pid, SIGKILL);
        x11probe::waitForExit(pid, 5s);
    }
    return window.has_value();
}

// Sorts its own copy. An odd count gives the middle value (11 runs: index 5, the sixth), an even
// one the upper of the two middle values. The list must not be empty.
template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <vireldo> <minimal_window> [runs]\n", argv[0]);
        return 2;
    }
    const std::string programs[2] = {argv[1], argv[2]};
    // atoi gives 0 for text that is no number, so "abc" and "0" both mean one run, and median
    // always has a value.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;

    x11probe::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    x11probe::X11Probe probe(server.display());
    char homeTemplate[] = "/tmp/vireldo-bench-home-XXXXXX";
    const std::string home = ::mkdtemp(homeTemplate) ? homeTemplate : "/tmp";

    std::vector<Sample> samples[2];
    // One warm-up each, so that both start from a warm file cache.
    for (const auto &program : programs) {
        Sample ignored;
        runOnce(probe, program, server.display(), home, ignored);
    }
    for (int round = 0; round < runs; ++round) {
        // The programs take turns within each round, so that a slow drift of the machine's speed
        // touches both alike.
        for (int which = 0; which < 2; ++which) {
            Sample s;
            if (!runOnce(probe, programs[which], server.display(), home, s)) {
                std::fprintf(stderr, "%s showed no window\n", programs[which].c_str());
                return 1;
            }
            samples[which].push_back(s);
        }
    }

    double time[2];
    long memory[2];
    for (int which = 0; which < 2; ++which) {
        std::vector<double> t;
        std::vector<long> m;
        for (const Sample &s : samples[which]) {
            t.push_back(s.milliseconds);
            m.push_back(s.peakKiB);
        }
        time[which] = median(t);
        memory[which] = median(m);
    }
    std::printf("runs: %d interleaved, medians\n", runs);
    std::printf("%-10s %10s %12s\n", "program", "shown ms", "peak KiB");
    std::printf("%-10s %10.1f %12ld\n", "vireldo", time[0], memory[0]);
    std::printf("%-10s %10.1f %12ld\n", "minimal", time[1], memory[1]);
    // Above 1 means slower than the minimal program: 250 ms against 200 ms gives 1.25, which meets
    // the goal. A missed goal is only printed; the exit status stays 0.
    const double timeRatio = time[0] / time[1];
    const double memoryRatio = static_cast<double>(memory[0]) / static_cast<double>(memory[1]);
    std::printf("time ratio %.2f (goal <= 1.30): %s\n", timeRatio, timeRatio <= 1.3 ? "met" : "MISSED");
    std::printf("memory ratio %.2f (goal <= 1.20): %s\n", memoryRatio, memoryRatio <= 1.2 ? "met" : "MISSED");
    return 0;
}
