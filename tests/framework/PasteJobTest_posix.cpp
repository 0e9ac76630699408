// The paste job hands its progress to the GUI thread without flooding it, tells of its end once,
// and tells nothing after it is gone. Neither a cancel nor the job's end waits for a worker stuck
// in a call (a write into a hung file system), and such a worker leaves no half item.
#include "framework/PasteJob.h"
#include "framework/TApplication.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

using framework::PasteJob;
using shell::PasteOutcome;
using shell::PasteProgress;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

const std::string kBig((std::size_t(3) << 20) + 99, 'b');

class PasteJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.mkdir("src/many");
        tree.mkdir("dst");
        tree.write("src/big.bin", kBig);
        for (int i = 0; i < 50; ++i)
            tree.write("src/many/f" + std::to_string(i), "x");
    }
    void TearDown() override
    {
        gate->open();
        // An abandoned worker finishes before the tree it writes into goes.
        EXPECT_TRUE(testsupport::eventually([] { return PasteJob::workersUnderWay() == 0; }));
        PasteJob::setReportHookForTests(nullptr);
    }

    // Stands in for a call that does not return: the worker is held inside the big file,
    // whatever the cancel flag says, until the gate opens (or a long while has passed, so that
    // a job that waits for its worker shows as a failure and not as a hung test).
    struct Gate {
        std::atomic<bool> opened{false};
        std::atomic<bool> holding{false};
        void open() { opened = true; }
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    void holdInsideTheBigFileUntilTheGateOpens()
    {
        PasteJob::setReportHookForTests([gate = gate](const PasteProgress &p, const std::atomic<bool> &) {
            if (p.currentName.ends_with("big.bin") && p.bytesDone > 0 && p.bytesDone < kBig.size() && !gate->opened) {
                gate->holding = true;
                for (int i = 0; i < 1000 && !gate->opened; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                gate->holding = false;
            }
        });
    }
    std::vector<std::string> targetNames() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(tree.path("dst")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Handles the GUI thread's posted tasks until the condition holds (or a generous while).
    bool pumpUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 3000 && !condition(); ++i) {
            application.ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    int argc = 1;
    char name[5] = "test";
    char *argv[2] = {name, nullptr};
    framework::TApplication application{argc, argv};
    TempTree tree;
    int progressCalls = 0;
    int finishedCalls = 0;
    std::optional<PasteOutcome> outcome;

    PasteJob::Callbacks callbacks()
    {
        return {[this](const PasteProgress &) { ++progressCalls; },
                [this](const PasteOutcome &o) {
                    ++finishedCalls;
                    outcome = o;
                }};
    }
};

} // namespace

TEST_F(PasteJobTest, AGuiThreadThatIsBusyGetsOneReportNotOnePerChunk)
{
    std::atomic<int> reports{0};
    std::atomic<bool> lastReported{false};
    PasteJob::setReportHookForTests([&](const PasteProgress &p, const std::atomic<bool> &) {
        ++reports;
        if (p.itemsTotal > 0 && p.itemsDone == p.itemsTotal)
            lastReported = true;
    });
    PasteJob job({tree.path("src/big.bin"), tree.path("src/many")}, tree.path("dst"), shell::PasteMode::Copy,
                 callbacks(), std::chrono::milliseconds(0));
    // The GUI thread handles nothing until the paste has made its last report.
    ASSERT_TRUE(testsupport::eventually([&] { return lastReported.load(); }));
    ASSERT_TRUE(pumpUntil([&] { return finishedCalls > 0; }));
    EXPECT_GT(reports, 50);
    EXPECT_EQ(progressCalls, 1); // the one that waited; none queued behind it
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(job.finished());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok());
    EXPECT_EQ(readFile(tree.path("dst/big.bin")), kBig);
    application.ProcessMessages();
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(PasteJobTest, CancelStopsItAndAJobThatGoesTellsNothing)
{
    // Held inside the big file until cancelled.
    PasteJob::setReportHookForTests([](const PasteProgress &p, const std::atomic<bool> &cancel) {
        if (p.bytesDone > 0 && p.bytesDone < kBig.size())
            for (int i = 0; i < 3000 && !cancel; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    {
        PasteJob job({tree.path("src/big.bin")}, tree.path("dst"), shell::PasteMode::Copy, callbacks());
        EXPECT_FALSE(job.cancelRequested());
        job.cancel();
        EXPECT_TRUE(job.cancelRequested());
        ASSERT_TRUE(pumpUntil([&] { return finishedCalls > 0; }));
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->cancelled);
        EXPECT_TRUE(outcome->ok());
    }
    {
        finishedCalls = 0;
        progressCalls = 0;
        PasteJob job({tree.path("src/big.bin")}, tree.path("dst"), shell::PasteMode::Copy, callbacks());
        // Gone while held half-way: cancelled; the worker takes its half copy away.
    }
    EXPECT_FALSE(std::filesystem::exists(tree.path("dst/big.bin")));
    EXPECT_EQ(readFile(tree.path("src/big.bin")), kBig);
    application.ProcessMessages(); // what its thread posted finds nobody to tell
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_EQ(progressCalls, 0);
}

TEST_F(PasteJobTest, AJobWhoseWorkerIsStuckGoesAtOnceAndLeavesNoHalfItem)
{
    holdInsideTheBigFileUntilTheGateOpens();
    {
        PasteJob job({tree.path("src/big.bin")}, tree.path("dst"), shell::PasteMode::Copy, callbacks());
        ASSERT_TRUE(testsupport::eventually([&] { return gate->holding.load(); }));
    } // the window that owned it closes
    EXPECT_TRUE(gate->holding) << "the job waited for its worker";
    EXPECT_EQ(PasteJob::workersUnderWay(), 1);
    // Meanwhile nothing in the target passes for the item (an unnamed file holds the copy).
    EXPECT_TRUE(targetNames().empty()) << targetNames().front();

    gate->open(); // the call returns: the worker sees the cancel and takes its copy away
    ASSERT_TRUE(testsupport::eventually([] { return PasteJob::workersUnderWay() == 0; }));
    EXPECT_TRUE(targetNames().empty());
    EXPECT_EQ(readFile(tree.path("src/big.bin")), kBig);
    application.ProcessMessages();
    EXPECT_EQ(finishedCalls, 0);
}

TEST_F(PasteJobTest, ACancelIsTakenAtOnceAndHeardOnceTheStuckCallReturns)
{
    holdInsideTheBigFileUntilTheGateOpens();
    PasteJob job({tree.path("src/many"), tree.path("src/big.bin")}, tree.path("dst"), shell::PasteMode::Copy,
                 callbacks());
    ASSERT_TRUE(testsupport::eventually([&] { return gate->holding.load(); }));
    job.cancel(); // returns although the worker cannot hear it yet
    EXPECT_TRUE(job.cancelRequested());
    application.ProcessMessages();
    EXPECT_FALSE(job.finished());
    EXPECT_TRUE(gate->holding);

    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return finishedCalls > 0; }));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_TRUE(outcome->ok());
    EXPECT_EQ(targetNames(), std::vector<std::string>{"many"}); // done before the cancel, whole
    EXPECT_EQ(finishedCalls, 1);
}
