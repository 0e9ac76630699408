// The list's rows end with their pane even while a read hangs in the file system: the read is
// let go, and what it finds later is dropped.
#include "framework/ShellListRows.h"
#include "framework/TApplication.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Stands for a folder on a hung mount: the read stays inside until the test lets it go.
struct HungFolder {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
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
        rows.setReader([hung](const shell::ItemIdList &id) {
            std::unique_lock lock(hung->mutex);
            hung->entered = true;
            hung->changed.notify_all();
            hung->changed.wait(lock, [&] { return hung->released; });
            lock.unlock();
            shell::SortedFolder content = shell::readSortedFolder(id);
            hung->returned = true;
            return content;
        });
        rows.setFolder(*folder);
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
    for (int i = 0; i < 20; ++i) {
        application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shown, 0) << "the rows of a pane that is gone are not shown";
}
