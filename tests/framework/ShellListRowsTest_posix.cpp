// The list's rows end with their pane even while a read hangs in the file system: the read is
// let go, and what it finds later is dropped. What a view works out beside a read comes with
// that read's rows, never with another's.
#include "framework/ShellListRows.h"
#include "framework/TApplication.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// What the view worked out beside a read: the path of the folder it was for.
struct FolderNamed : framework::ShellListRows::Companion {
    // Takes the path by value and moves it in, so the companion owns its string and needs nothing
    // from the work that made it.
    explicit FolderNamed(std::string path)
        : path(std::move(path))
    {
    }
    std::string path;
};

// Gives "(none)" both when the rows carry no companion and when it is of another type, since
// dynamic_cast yields null in either case.
std::string companionPath(const framework::ShellListRows &rows)
{
    const auto *named = dynamic_cast<const FolderNamed *>(rows.companion().get());
    return named ? named->path : "(none)";
}

// Holds the companion work for one folder until released; the others pass.
struct CompanionGate {
    std::mutex mutex;
    std::condition_variable changed;
    // Compared under the lock but set without it, so a test has to fill it in before the rows get
    // work().
    std::string held;
    bool released = false;
    int started = 0;

    // The returned function holds a bare pointer to this gate, so the gate must outlive every call
    // of it. Both tests declare the gate before the rows, which are therefore destroyed first.
    framework::ShellListRows::CompanionWork work()
    {
        return [this](const shell::ItemIdList &id) -> std::shared_ptr<const framework::ShellListRows::Companion> {
            const std::string path = shell::Namespace::fileSystemPath(id).value_or("");
            std::unique_lock lock(mutex);
            // Counted before the possible wait, so a held call shows up in the count as well.
            ++started;
            changed.notify_all();
            // The wait gives up the mutex while it sleeps; otherwise a call for another folder
            // could not get through while this one is held.
            if (path == held)
                changed.wait(lock, [&] { return released; });
            return std::make_shared<FolderNamed>(path);
        };
    }
    // The flag changes under the mutex, so a worker between testing it and falling asleep cannot
    // miss the wake-up. It stays set: a held folder's work that starts later passes straight
    // through.
    void release()
    {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

struct TestApplication {
    // These three stand before the application because members are built in order and its
    // constructor is given them.
    int argc = 1;
    char name[5] = "test";
    char *argv[2] = {name, nullptr};
    framework::TApplication application{argc, argv};

    // At least 100 ms of event turns (20 times 5 ms), for checks that something does not happen,
    // where there is no condition to wait for.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            application.ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// Stands for a folder on a hung mount: the read stays inside until the test lets it go.
struct HungFolder {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    // Atomic because the test polls it without taking the mutex; the other two flags are read and
    // written under it.
    std::atomic<bool> returned{false};
};

} // namespace

TEST(ShellListRowsEnd, AHungReadIsLetGoAndWhatItFindsLaterIsDropped)
{
    int argc = 1;
    char name[5] = "test";
    char *argv[2] = {name, nullptr};
    framework::TApplication application{argc, argv};
    testsupport::TempTree tree;
    tree.write("x.txt");
    const auto folder = shell::Namespace::parsePath(tree.root());
    ASSERT_TRUE(folder);

    auto hung = std::make_shared<HungFolder>();
    int shown = 0;
    {
        framework::ShellListRows rows;
        rows.onFolderShown = [&] { ++shown; };
        rows.setReadWait(0);
        // The reader holds its own share of the state, so a read that outlives the rows still has
        // a valid mutex and condition to wake on.
        rows.setReader([hung](const shell::ItemIdList &id) {
            std::unique_lock lock(hung->mutex);
            hung->entered = true;
            hung->changed.notify_all();
            hung->changed.wait(lock, [&] { return hung->released; });
            // Released first, so the real folder read does not run with the mutex held.
            lock.unlock();
            shell::SortedFolder content = shell::readSortedFolder(id);
            hung->returned = true;
            return content;
        });
        rows.setFolder(*folder);
        // Without this wait the rows could go before the read had begun, and no hung read would be
        // tested.
        std::unique_lock lock(hung->mutex);
        hung->changed.wait(lock, [&] { return hung->entered; });
        shown = 0; // what the start showed; from here only the read's own rows count
    } // the pane goes: this must not wait for the read

    {
        const std::lock_guard lock(hung->mutex);
        hung->released = true;
    }
    hung->changed.notify_all();
    for (int i = 0; i < 1000 && !hung->returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(hung->returned);
    // The flag is set just before the reader returns, so these turns leave time for a late result
    // to be delivered, if it were going to be.
    for (int i = 0; i < 20; ++i) {
        application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shown, 0) << "the rows of a pane that is gone are not shown";
}

TEST(ShellListRowsCompanion, TheRowsWaitForTheirCompanionAndComeWithIt)
{
    TestApplication app;
    testsupport::TempTree tree;
    tree.mkdir("a");
    tree.write("a/x.txt");
    const auto folder = shell::Namespace::parsePath(tree.path("a"));
    ASSERT_TRUE(folder);

    CompanionGate gate;
    gate.held = tree.path("a");
    std::atomic<bool> readReturned{false};
    framework::ShellListRows rows;
    rows.setReadWait(0);
    rows.setCompanionWork(gate.work());
    rows.setReader([&](const shell::ItemIdList &id) {
        shell::SortedFolder content = shell::readSortedFolder(id);
        readReturned = true;
        return content;
    });
    rows.setFolder(*folder);
    for (int i = 0; i < 1000 && !readReturned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(readReturned);
    // The read is done and only the companion is held, so rows shown too early would turn up
    // during these turns.
    app.settle();
    EXPECT_TRUE(rows.isReading()) << "the rows are read, but what the view needs beside them is not";
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(companionPath(rows), "(none)");

    gate.release();
    ASSERT_TRUE(rows.waitForRead(10000));
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(companionPath(rows), tree.path("a"));
}

TEST(ShellListRowsCompanion, AnOlderReadsCompanionFinishingLastIsNotTheShownRows)
{
    TestApplication app;
    testsupport::TempTree tree;
    tree.mkdir("a");
    tree.mkdir("b");
    tree.write("a/x.txt");
    tree.write("b/y.txt");
    tree.write("b/z.txt");
    const auto a = shell::Namespace::parsePath(tree.path("a"));
    const auto b = shell::Namespace::parsePath(tree.path("b"));
    ASSERT_TRUE(a && b);

    CompanionGate gate;
    // Only the first folder's work is held. Folder b has two files against one in a, so the row
    // count also tells whose rows are shown.
    gate.held = tree.path("a");
    framework::ShellListRows rows;
    rows.setReadWait(0);
    rows.setCompanionWork(gate.work());
    rows.setFolder(*a);
    rows.setFolder(*b);
    ASSERT_TRUE(rows.waitForRead(10000));
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(companionPath(rows), tree.path("b"));

    gate.release();
    {
        std::unique_lock lock(gate.mutex);
        // A count of 2 means the work for both folders has begun, so the late answer for a is
        // under way before settling starts.
        gate.changed.wait(lock, [&] { return gate.started == 2; });
    }
    app.settle();
    EXPECT_EQ(rows.folder(), *b);
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(companionPath(rows), tree.path("b")) << "the first folder's answer came last and was dropped";
}
