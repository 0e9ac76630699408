// Times one way of showing a big folder, in a fresh process each run (run.sh interleaves them):
//   names  readdir alone, the names kept in one block: no stat, no sort (nothing can be faster)
//   floor  readdir + one fstatat per entry + a natural-order sort: what any listing must pay
//   ours   TShellListView showing the folder until its rows are in, sorted and painted
//   refresh  TShellListView showing the folder (not timed), then one new item and a re-read,
//          with a selected and a current row to keep, until the new row is in
//   qfsm   QFileSystemModel in a QTreeView until all rows are in and sorted
// Prints one line: mode, entries, ms, the longest gap of a 10 ms heartbeat (GUI freeze), the
// GUI thread's own CPU time within that gap (on a loaded machine the gap also holds the time the
// thread waited for a core; this part is the work the window did), and bytes per entry (growth
// of the resident set / entries).
#include "BenchFolder.h"

#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/qt/ControlWidgets.h"
#include "shell/Namespace.h"
#include "shell/NaturalCompare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTimer>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The entries of a folder; onlyDecodable counts only those whose names survive a round trip
// through QString (QFileSystemModel cannot show the others).
long countEntries(const std::string &folder, bool onlyDecodable)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return -1;
    long n = 0;
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (onlyDecodable && QString::fromLocal8Bit(entry->d_name).toLocal8Bit() != QByteArray(entry->d_name))
            continue;
        ++n;
    }
    closedir(dir);
    return n;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void report(const char *mode, long entries, double ms, double freezeMs, double freezeCpuMs, long bytes)
{
    std::printf("mode=%s entries=%ld ms=%.1f freeze_ms=%.1f freeze_cpu_ms=%.1f bytes_per_entry=%.1f\n", mode, entries,
                ms, freezeMs, freezeCpuMs, entries > 0 ? double(bytes) / double(entries) : 0.0);
}

int runNames(const std::string &folder)
{
    const long before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 1;
    std::string names;
    std::vector<std::uint32_t> starts;
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        starts.push_back(static_cast<std::uint32_t>(names.size()));
        names.append(entry->d_name);
        names.push_back('\0');
    }
    closedir(dir);
    const double ms = clock.nsecsElapsed() / 1e6;
    report("names", static_cast<long>(starts.size()), ms, ms, ms, residentBytes() - before);
    return starts.empty() ? 1 : 0;
}

int runFloor(const std::string &folder)
{
    const long before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 1;
    std::vector<std::string> names;
    struct stat st;
    long statted = 0;
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
        statted += fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return shell::naturalCompare(a, b) < 0; });
    const double ms = clock.nsecsElapsed() / 1e6;
    // Nothing else runs in this process, so the whole job is one freeze.
    report("floor", static_cast<long>(names.size()), ms, ms, ms, residentBytes() - before);
    return statted > 0 ? 0 : 1;
}

// Runs a job inside the event loop with a 10 ms heartbeat going. ms: from the start until done()
// holds; freezeMs: the longest gap between two beats from the job's start until shortly after
// it is done (a job that holds the GUI thread shows up here in full).
struct Measurement {
    double ms = -1;
    double freezeMs = 0;
    double freezeCpuMs = 0; // the GUI thread's CPU time in the longest gap
    bool finished = false;
};

Measurement measure(const std::function<void()> &start, const std::function<bool()> &done, int timeoutMs)
{
    Measurement m;
    QElapsedTimer clock;
    QElapsedTimer sinceBeat;
    double cpuAtBeat = 0;
    bool running = false;
    auto finish = [&] {
        m.ms = clock.nsecsElapsed() / 1e6;
        m.finished = true;
        // A few more beats, so that the gap the job caused is seen.
        QTimer::singleShot(40, [] { QCoreApplication::quit(); });
    };
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double cpu = threadCpuMs();
        if (running && sinceBeat.nsecsElapsed() / 1e6 > m.freezeMs) {
            m.freezeMs = sinceBeat.nsecsElapsed() / 1e6;
            m.freezeCpuMs = cpu - cpuAtBeat;
        }
        sinceBeat.restart();
        cpuAtBeat = cpu;
        if (!running || m.finished)
            return;
        if (done())
            finish();
        else if (clock.elapsed() > timeoutMs)
            QCoreApplication::quit();
    });
    heartbeat.start();
    sinceBeat.start();
    // A few quiet beats first, so that the start-up's own gaps do not count.
    QTimer::singleShot(50, [&] {
        running = true;
        clock.start();
        start();
        if (done())
            finish(); // synchronous: done before the next beat
    });
    QCoreApplication::exec();
    return m;
}

// The list filling a shown window, as the program has it.
struct ListWindow {
    ListWindow()
    {
        form.setClientSize(800, 600);
        view = new framework::TShellListView(&form);
        view->setAlign(framework::TAlign::alClient);
        form.Show();
        shown = framework::qt::listViewOf(view);
    }

    framework::TForm form;
    framework::TShellListView *view = nullptr;
    QTableView *shown = nullptr;
};

int runOurs(const std::string &folder, long expected)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(folder);
    if (!id)
        return 1;
    ListWindow window;
    QCoreApplication::processEvents();
    framework::TShellListView *view = window.view;
    QTableView *shown = window.shown;
    const long before = residentBytes();
    const Measurement m = measure([&] { view->setFolder(*id); },
                                  [&] {
                                      if (view->rows().rowCount() != expected || shown->model()->rowCount() != expected)
                                          return false;
                                      // The rows on screen with their details and icons.
                                      shown->viewport()->repaint();
                                      return true;
                                  },
                                  60000);
    const long bytes = residentBytes() - before;
    report("ours", view->rows().rowCount(), m.finished ? m.ms : -1, m.freezeMs, m.freezeCpuMs, bytes);
    return m.finished ? 0 : 1;
}

int runRefresh(const std::string &folder, long expected)
{
    const std::optional<shell::ItemIdList> id = shell::Namespace::parsePath(folder);
    if (!id)
        return 1;
    ListWindow window;
    framework::TShellListView *view = window.view;
    QTableView *shown = window.shown;
    view->setFolder(*id);
    view->waitForRows();
    const long middle = expected / 2;
    shown->setCurrentIndex(shown->model()->index(static_cast<int>(middle), 0));
    shown->scrollTo(shown->currentIndex());
    QCoreApplication::processEvents();
    // The new item sorts in ahead of the current row, so the rows after it move down one.
    const std::string probe = folder + "/Folder 0-refresh-probe";
    if (::mkdir(probe.c_str(), 0755) != 0)
        return 1;
    const long before = residentBytes();
    const Measurement m = measure([&] { view->refresh(); },
                                  [&] {
                                      if (view->rows().rowCount() != expected + 1 || view->isReading())
                                          return false;
                                      shown->viewport()->repaint();
                                      return true;
                                  },
                                  60000);
    const long bytes = residentBytes() - before;
    ::rmdir(probe.c_str());
    const bool kept = shown->currentIndex().row() == middle + 1;
    report("refresh", view->rows().rowCount(), m.finished && kept ? m.ms : -1, m.freezeMs, m.freezeCpuMs, bytes);
    if (!kept)
        std::fprintf(stderr, "the current row was not kept\n");
    return m.finished && kept ? 0 : 1;
}

int runQFileSystemModel(const std::string &folder, long expected)
{
    QFileSystemModel model;
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QTreeView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.sortByColumn(0, Qt::AscendingOrder);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const long before = residentBytes();
    const QString path = QString::fromLocal8Bit(folder.c_str());
    QModelIndex root;
    bool loaded = false;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, [&](const QString &loadedPath) {
        if (loadedPath == path)
            loaded = true;
    });
    const Measurement m = measure(
        [&] {
            root = model.setRootPath(path);
            view.setRootIndex(root);
        },
        [&] {
            // All rows in; the delayed sort runs on the next pass, which the next beat waits for.
            if (!loaded || model.rowCount(root) < expected)
                return false;
            QCoreApplication::processEvents();
            view.viewport()->repaint();
            return true;
        },
        120000);
    const long bytes = residentBytes() - before;
    report("qfsm", model.rowCount(root), m.finished ? m.ms : -1, m.freezeMs, m.freezeCpuMs, bytes);
    return m.finished ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "generate") == 0) {
        const long made = bench::generateFolder(argv[2], std::atol(argv[3]),
                                                argc >= 5 ? static_cast<std::uint32_t>(std::atol(argv[4])) : 42u);
        std::printf("generated %ld entries in %s\n", made, argv[2]);
        return made < 0 ? 1 : 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s generate <folder> <count> [seed]\n"
                             "       %s names|floor|ours|refresh|qfsm <folder>\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    if (mode == "names")
        return runNames(folder);
    if (mode == "floor")
        return runFloor(folder);
    const long expected = countEntries(folder, mode == "qfsm");
    if (expected < 0)
        return 1;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Both ways run on the program's own application object (and so its style).
    framework::TApplication app(argc, argv);
    if (mode == "ours")
        return runOurs(folder, expected);
    if (mode == "refresh")
        return runRefresh(folder, expected);
    if (mode == "qfsm")
        return runQFileSystemModel(folder, expected);
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
