// One run of the tree navigation benchmark (see run.sh): prints, in milliseconds,
//   readdir=  reading the names of the levels below the root (the bare cost of the data)
//   readall=  the same for every folder the tree lists on the way, from "/" down
//   readdir2= readdir's folders read by two threads, each taking the next folder not yet taken
//   setpath=  the path setter alone: parse, read and sort every level (on the tree's workers,
//             until the node is selected), expand, select
//   navigate= what the path box's handler does: setPath, let waiting events run (layout,
//             paint), scroll the selected node to the top
//   faults=   minor page faults during setpath (first touches of fresh memory)
//   again=    setpath once more, for a new tree in the same process: the program's code and
//             heap are warm by then, as they are for every navigation after the first
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TShellTreeView.h"
#include "shell/Namespace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <dirent.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads every name of a folder, as the cheapest possible listing does.
std::size_t readNames(const std::string &folder)
{
    std::size_t names = 0;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                ++names;
        }
        ::closedir(dir);
    }
    return names;
}

std::size_t readNames(const std::vector<std::string> &folders)
{
    std::size_t names = 0;
    for (const std::string &folder : folders)
        names += readNames(folder);
    return names;
}

std::size_t readNamesOnTwoThreads(const std::vector<std::string> &folders)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> names{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < folders.size(); i = next++)
            names += readNames(folders[i]);
    };
    std::thread helper(work);
    work();
    helper.join();
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <root> <deep folder> <levels>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string deep = argv[2];
    const int levels = std::atoi(argv[3]);

    std::vector<std::string> benchLevels; // root, root/dir1000, … (the folders whose children are listed)
    std::string at = root;
    for (int i = 0; i < levels; ++i) {
        benchLevels.push_back(at);
        at += "/dir1000";
    }
    std::vector<std::string> allLevels{"/"};
    for (std::size_t slash = root.find('/', 1); slash != std::string::npos; slash = root.find('/', slash + 1))
        allLevels.push_back(root.substr(0, slash));
    allLevels.insert(allLevels.end(), benchLevels.begin(), benchLevels.end());

    framework::TApplication app(argc, argv);
    // A tree of the window's size, on a form of its own.
    const auto showTree = [](framework::TForm &form) {
        form.setClientSize(350, 343);
        auto *tree = new framework::TShellTreeView(&form);
        tree->setAlign(framework::TAlign::alClient);
        form.Show();
        return tree;
    };
    // The tree reads on workers: a navigation is over once its node is selected.
    const std::optional<shell::ItemIdList> target = shell::Namespace::parsePath(deep + "/");
    const auto reached = [&](framework::TShellTreeView &view) {
        return target && view.Selected() && view.selectedFolder() == *target;
    };
    const auto pumpUntil = [&](const std::function<bool()> &done) {
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < giveUp) {
            app.ProcessMessages();
            std::this_thread::yield();
        }
    };
    framework::TForm form;
    framework::TShellTreeView &tree = *showTree(form);
    app.ProcessMessages();
    tree.loaded();
    pumpUntil([&] { return !tree.nodes().readsPending(); });
    app.ProcessMessages();

    Clock::time_point start = Clock::now();
    const std::size_t names = readNames(benchLevels);
    const double readdirMs = msSince(start);
    start = Clock::now();
    readNames(allLevels);
    const double readAllMs = msSince(start);
    start = Clock::now();
    const std::size_t namesOnTwoThreads = readNamesOnTwoThreads(benchLevels);
    const double readdir2Ms = msSince(start);

    const long faultsBefore = minorFaults();
    start = Clock::now();
    tree.setPath(deep + "/");
    pumpUntil([&] { return reached(tree); });
    const double setPathMs = msSince(start);
    const long setPathFaults = minorFaults() - faultsBefore;
    app.ProcessMessages();
    tree.setTopItem(tree.Selected());
    app.ProcessMessages();
    const double navigateMs = msSince(start);

    framework::TForm secondForm;
    framework::TShellTreeView &second = *showTree(secondForm);
    second.loaded();
    pumpUntil([&] { return !second.nodes().readsPending(); });
    app.ProcessMessages();
    start = Clock::now();
    second.setPath(deep + "/");
    pumpUntil([&] { return reached(second); });
    const double againMs = msSince(start);

    if (!reached(tree) || !reached(second) || names != static_cast<std::size_t>(levels) * 2000
        || namesOnTwoThreads != names) {
        std::fprintf(stderr, "the deep folder was not reached (%zu names read)\n", names);
        return 1;
    }
    std::printf("readdir=%.3f readall=%.3f readdir2=%.3f setpath=%.3f navigate=%.3f again=%.3f faults=%ld\n",
                readdirMs, readAllMs, readdir2Ms, setPathMs, navigateMs, againMs, setPathFaults);
    return 0;
}
