// How long a paste takes: one big file (bytes through copy_file_range or read/write), a folder
// of many small files (per-item work), and a sparse file (1 MiB of data in a big hole, against
// `cp --reflink=auto --sparse=auto` on the same file), each pasted into a fresh folder, median of
// rounds; the sparse copies also give the space they take on disk.
// The observer does what the window's paste job does per report: a lock and a copy of the state.
// Built with -DPASTE_BENCH_WITHOUT_PROGRESS it calls the paste without a control, so the same
// source measures an engine that has none. Built with -DPASTE_BENCH_IN_CHILD it pastes as the
// program does, through a child process of its own (shell::pastePathsInChild), whose reports come
// through a pipe.
#include "shell/Paste.h"
#include "shell/PasteInChild.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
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

// The bytes a file takes on disk.
long long diskBytes(const fs::path &file)
{
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) * 512 : -1;
}

// Copies with cp into a fresh folder; the time, and the copy's bytes on disk in `disk`.
double cpMs(const fs::path &source, const fs::path &target, long long &disk)
{
    fs::create_directory(target);
    const std::string command = "cp --reflink=auto --sparse=auto '" + source.string() + "' '" + target.string() + "/'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    disk = diskBytes(target / source.filename());
    fs::remove_all(target);
    return ms;
}

double pasteMs(const std::string &source, const fs::path &target, std::size_t &reports, long long *disk = nullptr)
{
    fs::create_directory(target);
    const auto start = Clock::now();
#ifdef PASTE_BENCH_WITHOUT_PROGRESS
    const shell::PasteOutcome outcome = shell::pastePaths({source}, target.string(), shell::PasteMode::Copy);
    reports = 0;
#else
    std::atomic<bool> cancel{false};
    JobLikeObserver observer;
#ifdef PASTE_BENCH_IN_CHILD
    const shell::PasteOutcome outcome =
        shell::pastePathsInChild({source}, target.string(), shell::PasteMode::Copy, {&cancel, &observer});
#else
    const shell::PasteOutcome outcome =
        shell::pastePaths({source}, target.string(), shell::PasteMode::Copy, {&cancel, &observer});
#endif
    reports = observer.reports;
#endif
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!outcome.ok()) {
        std::fprintf(stderr, "paste failed: %s\n", outcome.errors.front().c_str());
        std::exit(1);
    }
    if (disk)
        *disk = diskBytes(target / fs::path(source).filename());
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
    const long sparseMiB = argc > 4 ? std::atol(argv[4]) : 2048;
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

    {
        // 1 MiB of data in the middle, holes around it.
        std::ofstream sparse(root / "sparse.img", std::ios::binary);
        const std::string data(1 << 20, 'x');
        sparse.seekp(static_cast<std::streamoff>(sparseMiB / 2) << 20);
        sparse.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    fs::resize_file(root / "sparse.img", static_cast<std::uintmax_t>(sparseMiB) << 20);

    std::vector<double> bigTimes, smallTimes, sparseTimes, cpTimes;
    std::size_t bigReports = 0, smallReports = 0, sparseReports = 0;
    long long sparseDisk = 0, cpDisk = 0;
    for (int round = 0; round < rounds; ++round) {
        bigTimes.push_back(pasteMs((root / "big.bin").string(), root / "dst-big", bigReports));
        smallTimes.push_back(pasteMs((root / "small").string(), root / "dst-small", smallReports));
        sparseTimes.push_back(pasteMs((root / "sparse.img").string(), root / "dst-sparse", sparseReports, &sparseDisk));
        cpTimes.push_back(cpMs(root / "sparse.img", root / "dst-cp", cpDisk));
    }
    const double bigMs = median(bigTimes);
    const double smallMs = median(smallTimes);
    std::printf("big file  %ld MiB: median %.1f ms (%.0f MiB/s), %zu reports\n", bigMiB, bigMs,
                static_cast<double>(bigMiB) * 1000.0 / bigMs, bigReports);
    std::printf("small     %ld files: median %.1f ms (%.1f us per file), %zu reports\n", smallFiles, smallMs,
                smallMs * 1000.0 / static_cast<double>(smallFiles), smallReports);
    std::printf("sparse    %ld MiB, 1 MiB of data (%lld KiB on disk): paste median %.1f ms, %lld KiB on disk; "
                "cp --reflink=auto --sparse=auto median %.1f ms, %lld KiB on disk\n",
                sparseMiB, diskBytes(root / "sparse.img") / 1024, median(sparseTimes), sparseDisk / 1024,
                median(cpTimes), cpDisk / 1024);
    fs::remove_all(root);
    return 0;
}
