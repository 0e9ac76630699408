// Work off the GUI thread: tasks start in order, a stuck one holds up neither the runner's end
// nor (with more threads) the next task, and answers reach the GUI thread only while their
// owner lives, and never after the application is gone.
#include "framework/Lifetime.h"
#include "framework/TApplication.h"
#include "framework/TaskRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using framework::Lifetime;
using framework::TaskRunner;

namespace {

// A task that stays in its "system call" until the test lets it go.
class Gate
{
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

bool eventually(const std::function<bool()> &condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

class TaskRunnerTest : public ::testing::Test
{
protected:
    bool pumpUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 1000 && !condition(); ++i) {
            application.ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    int argc = 1;
    char name[5] = "test";
    char *argv[2] = {name, nullptr};
    framework::TApplication application{argc, argv};
};

} // namespace

TEST_F(TaskRunnerTest, OneThreadRunsTheTasksInTheirOrderOffTheCallersThread)
{
    TaskRunner runner;
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<bool> onCaller{false};
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i) {
        runner.post([&, i] {
            if (std::this_thread::get_id() == caller)
                onCaller = true;
            const std::lock_guard lock(mutex);
            ran.push_back(i);
        });
    }
    ASSERT_TRUE(eventually([&] {
        const std::lock_guard lock(mutex);
        return ran.size() == 50;
    }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(onCaller);
}

TEST_F(TaskRunnerTest, EndingWhileATaskIsStuckWaitsForNothingAndDropsWhatHasNotStarted)
{
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto laterRan = std::make_shared<std::atomic<bool>>(false);
    {
        TaskRunner runner;
        runner.post([gate, finished] {
            gate->wait();
            *finished = true;
        });
        runner.post([laterRan] { *laterRan = true; });
        gate->waitUntilEntered();
    } // the runner ends here, its one thread still inside the first task
    EXPECT_FALSE(*finished);
    gate->open(); // the hung call returns at last: the task ends on its own, the runner long gone
    EXPECT_TRUE(eventually([&] { return finished->load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(*laterRan) << "a task that had not started when the runner ended never runs";
}

TEST_F(TaskRunnerTest, WithMoreThreadsAStuckTaskDoesNotHoldUpTheNext)
{
    auto gate = std::make_shared<Gate>();
    auto nextRan = std::make_shared<std::atomic<bool>>(false);
    TaskRunner runner(4);
    runner.post([gate] { gate->wait(); });
    gate->waitUntilEntered();
    runner.post([nextRan] { *nextRan = true; });
    EXPECT_TRUE(eventually([&] { return nextRan->load(); }));
    gate->open();
}

TEST_F(TaskRunnerTest, AnswersRunOnTheGuiThreadOnlyWhileTheirOwnerLives)
{
    TaskRunner runner(2);
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<int> answered{0};
    bool onGui = true;
    auto owner = std::make_unique<Lifetime>();
    runner.post([&, token = owner->token()] {
        framework::answerOnGuiThread(token, [&] {
            onGui = onGui && std::this_thread::get_id() == gui;
            ++answered;
        });
    });
    ASSERT_TRUE(pumpUntil([&] { return answered == 1; }));
    EXPECT_TRUE(onGui);

    // An answer of earlier work, after renew(), and one after the owner ended: both dropped.
    auto posted = std::make_shared<std::atomic<int>>(0);
    const Lifetime::Token before = owner->token();
    owner->renew();
    runner.post([&, before, posted] {
        framework::answerOnGuiThread(before, [&] { ++answered; });
        ++*posted;
    });
    const Lifetime::Token lastToken = owner->token();
    owner.reset();
    runner.post([&, lastToken, posted] {
        framework::answerOnGuiThread(lastToken, [&] { ++answered; });
        ++*posted;
    });
    ASSERT_TRUE(eventually([&] { return *posted == 2; }));
    for (int i = 0; i < 20; ++i)
        application.ProcessMessages();
    EXPECT_EQ(answered, 1);
}
