// How long a paste takes: one big file (bytes through copy_file_range or read/write) and a
// folder of many small files (per-item work), each pasted into a fresh folder, median of rounds.
// The observer does what the window's paste job does per report: a lock and a copy of the state.
// Built with -DPASTE_BENCH_WITHOUT_PROGRESS it calls the paste without a control, so the same
// source measures an engine that has none.
#include "shell/Paste.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifndef PASTE_BENCH_WITHOUT_PROGRESS
class JobLikeObserver : public shell::PasteObserver
{
public:
    void progressed(const shell::PasteProgress &progress) override
    {
        std::lock_guard lock(mutex_);
        latest_.itemsDone = progress.itemsDone;
        latest_.bytesDone = progress.bytesDone;
        if (latest_.currentName != progress.currentName)
            latest_.currentName = progress.currentName;
        ++reports;
    }
    std::size_t reports = 0;

private:
    std::mutex mutex_;
    shell::PasteProgress latest_;
};
#endif

double pasteMs(const std::string &source, const fs::path &target, std::size_t &reports)
{
    fs::create_directory(target);
    const auto start = Clock::now();
#ifdef PASTE_BENCH_WITHOUT_PROGRESS
    const shell::PasteOutcome outcome = shell::pastePaths({source}, target.string(), shell::PasteMode::Copy);
    reports = 0;
#else
    std::atomic<bool> cancel{false};
    JobLikeObserver observer;
    const shell::PasteOutcome outcome =
        shell::pastePaths({source}, target.string(), shell::PasteMode::Copy, {&cancel, &observer});
    reports = observer.reports;
#endif
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!outcome.ok()) {
        std::fprintf(stderr, "paste failed: %s\n", outcome.errors.front().c_str());
        std::exit(1);
    }
    fs::remove_all(target);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const long bigMiB = argc > 1 ? std::atol(argv[1]) : 512;
    const long smallFiles = argc > 2 ? std::atol(argv[2]) : 4000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vireldo-paste-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path root = pattern;

    {
        std::ofstream big(root / "big.bin", std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 7);
        for (long i = 0; i < bigMiB; ++i)
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    fs::create_directory(root / "small");
    const std::string content(4096, 's');
    for (long i = 0; i < smallFiles; ++i)
        std::ofstream(root / "small" / ("f" + std::to_string(i))) << content;

    std::vector<double> bigTimes, smallTimes;
    std::size_t bigReports = 0, smallReports = 0;
    for (int round = 0; round < rounds; ++round) {
        bigTimes.push_back(pasteMs((root / "big.bin").string(), root / "dst-big", bigReports));
        smallTimes.push_back(pasteMs((root / "small").string(), root / "dst-small", smallReports));
    }
    const double bigMs = median(bigTimes);
    const double smallMs = median(smallTimes);
    std::printf("big file  %ld MiB: median %.1f ms (%.0f MiB/s), %zu reports\n", bigMiB, bigMs,
                static_cast<double>(bigMiB) * 1000.0 / bigMs, bigReports);
    std::printf("small     %ld files: median %.1f ms (%.1f us per file), %zu reports\n", smallFiles, smallMs,
                smallMs * 1000.0 / static_cast<double>(smallFiles), smallReports);
    fs::remove_all(root);
    return 0;
}
