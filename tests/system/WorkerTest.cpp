// Workers are never joined: neither their end nor a WorkerRun's going waits for work that is
// stuck, and a WorkerRun's wait returns once its work has run.
#include "system/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

bool eventually(const std::function<bool()> &condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

} // namespace

TEST(Worker, RunsOffTheCallersThreadAndNobodyWaitsForIt)
{
    auto gate = std::make_shared<std::atomic<bool>>(false);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto caller = std::this_thread::get_id();
    auto elsewhere = std::make_shared<std::atomic<bool>>(false);
    {
        const sys::WorkerRun stuck([=] {
            *elsewhere = std::this_thread::get_id() != caller;
            while (!*gate)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            *ran = true;
        });
    } // goes while its work is held
    EXPECT_FALSE(*ran);
    *gate = true;
    EXPECT_TRUE(eventually([&] { return ran->load(); }));
    EXPECT_TRUE(*elsewhere);

    auto counted = std::make_shared<std::atomic<int>>(0);
    sys::startWorker([counted] { ++*counted; });
    EXPECT_TRUE(eventually([&] { return counted->load() == 1; }));
}

TEST(Worker, AWaitReturnsOnceTheWorkHasRunAndAgainAtOnce)
{
    int half = 0; // the caller's memory, as a sort's second half is
    const sys::WorkerRun helper([&half] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        half = 42;
    });
    helper.wait();
    EXPECT_EQ(half, 42);
    helper.wait();
}
