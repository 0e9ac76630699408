// The change notification on Windows (FindFirstChangeNotificationW; under Wine over inotify).
#include "shell/FolderWatch.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

using shell::FolderWatch;
using testsupport::WinTempFolder;

namespace {

// Wakes the watch after a while, so that a change that is never reported fails the test
// instead of hanging it.
class Watchdog
{
public:
    explicit Watchdog(FolderWatch &watch)
        : thread_([this, &watch] {
              for (int i = 0; i < 1000 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (!done_) // a wake is sticky: only when the wait is still on
                  watch.wake();
          })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace

TEST(FolderWatchWin, ReportsItemsCreatedRenamedAndDeleted)
{
    WinTempFolder temp;
    temp.mkdir("watched");
    FolderWatch watch(temp.path("watched"));
    ASSERT_TRUE(watch.isWatching());
    const auto changedBy = [&](auto change) {
        std::thread changer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            change();
        });
        FolderWatch::Outcome outcome;
        {
            Watchdog watchdog(watch);
            outcome = watch.waitForChange();
        }
        changer.join();
        return outcome == FolderWatch::Outcome::Changed;
    };
    EXPECT_TRUE(changedBy([&] { temp.write("watched\\new.txt"); }));
    EXPECT_TRUE(changedBy([&] {
        MoveFileW(testsupport::widen(temp.path("watched\\new.txt")).c_str(),
                  testsupport::widen(temp.path("watched\\renamed.txt")).c_str());
    }));
    // The old and the new name, so that a pane keeps the item selected.
    EXPECT_EQ(watch.renames(), (FolderWatch::Renames{{"new.txt", "renamed.txt"}}));
    EXPECT_TRUE(changedBy([&] { temp.write("watched\\renamed.txt", "longer now"); })) << "a file written to";
    EXPECT_TRUE(changedBy([&] { DeleteFileW(testsupport::widen(temp.path("watched\\renamed.txt")).c_str()); }));
}

TEST(FolderWatchWin, WakeIsStickyAndAnUnwatchableFolderOnlyWakes)
{
    WinTempFolder temp;
    FolderWatch watch(temp.root());
    watch.wake(); // before the wait: the wait returns at once
    EXPECT_EQ(watch.waitForChange(), FolderWatch::Outcome::Woken);

    FolderWatch missing(temp.path("missing"));
    EXPECT_FALSE(missing.isWatching());
    missing.wake();
    EXPECT_EQ(missing.waitForChange(), FolderWatch::Outcome::Woken);
}
