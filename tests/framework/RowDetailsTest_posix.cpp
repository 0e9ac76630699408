// The row details' resolver over a system part that blocks while a gate is shut: what it reads
// first, which answers it keeps, and that a hung read holds up neither the pane nor other rows.
#include "framework/RowDetails.h"
#include "framework/TApplication.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stands for the disk: a read of a held name stays inside while the gate is shut. Outlives the
// resolver, as a hung disk does.
struct Disk {
    std::mutex mutex;
    std::condition_variable changed;
    bool shut = false;
    std::set<std::string> held; // empty: every name is held while shut
    std::vector<std::string> read; // in the order the reads began
    int inside = 0;                // reads waiting at the gate

    void setShut(bool value)
    {
        {
            const std::lock_guard lock(mutex);
            shut = value;
        }
        changed.notify_all();
    }
    bool waitInside(int count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return inside >= count; });
    }
    std::vector<std::string> reads()
    {
        const std::lock_guard lock(mutex);
        return read;
    }
};

class GatedColumns final : public shell::DetailColumns
{
public:
    explicit GatedColumns(std::shared_ptr<Disk> disk)
        : disk_(std::move(disk))
    {
    }
    void read(const shell::DetailAsk &ask, shell::EntryDetails &out) override
    {
        const std::string name(ask.name);
        std::unique_lock lock(disk_->mutex);
        disk_->read.push_back(name);
        if (disk_->shut && (disk_->held.empty() || disk_->held.count(name))) {
            ++disk_->inside;
            disk_->changed.notify_all();
            disk_->changed.wait(lock, [&] { return !disk_->shut; });
            --disk_->inside;
        }
        out = {};
        out.status.ok = true;
        out.status.size = static_cast<std::int64_t>(name.size());
        out.texts = "type of " + name + '\0' + "second" + '\0';
    }

private:
    std::shared_ptr<Disk> disk_;
};

class RowDetailsTest : public ::testing::Test
{
protected:
    RowDetailsTest()
    {
        tree.mkdir("first");
        tree.mkdir("second");
        for (const char *name : {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"})
            tree.write(std::string("first/") + name);
        tree.write("second/longer-name");
        rows.setReadWait(60000);
        show("first");
    }
    ~RowDetailsTest() override { disk->setShut(false); }

    void show(const std::string &folder)
    {
        rows.setFolder(*shell::Namespace::parsePath(tree.path(folder)));
        ASSERT_TRUE(rows.waitForRead());
    }
    std::unique_ptr<framework::RowDetails> makeDetails(int readers)
    {
        auto details = std::make_unique<framework::RowDetails>(rows, readers);
        details->setOpener([disk = disk](const shell::ItemIdList &, const std::vector<int> &) {
            return std::make_unique<GatedColumns>(disk);
        });
        details->reset({4, 7});
        details->onArrived = [this](const std::vector<int> &arrived) { reports.push_back(arrived); };
        return details;
    }
    // One turn of the event loop: what the rows asked in it goes out as a batch.
    void turn() { application.ProcessMessages(); }
    bool pumpUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    std::string nameOf(int row) const { return std::string(rows.rawName(row)); }

    int argc = 1;
    char program[5] = "test";
    char *argv[2] = {program, nullptr};
    framework::TApplication application{argc, argv};
    testsupport::TempTree tree;
    framework::ShellListRows rows;
    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
    std::vector<std::vector<int>> reports;
};

} // namespace

TEST_F(RowDetailsTest, TheRowsAskedLastAreReadFirstAndEachBatchIsReportedOnce)
{
    auto details = makeDetails(1);
    disk->setShut(true);
    EXPECT_FALSE(details->ready(0));
    turn();
    ASSERT_TRUE(disk->waitInside(1)); // the one reader is stuck on row 0
    EXPECT_FALSE(details->ready(3));
    EXPECT_FALSE(details->ready(4));
    turn();
    EXPECT_FALSE(details->ready(9));
    EXPECT_FALSE(details->ready(7));
    EXPECT_FALSE(details->ready(0)) << "asked already: not asked again";
    turn();
    disk->setShut(false);
    ASSERT_TRUE(pumpUntil([&] { return details->idle(); }));

    // The screenful scrolled to last comes before the one scrolled past; within a batch, the
    // order the view asked in.
    EXPECT_EQ(disk->reads(), (std::vector<std::string>{nameOf(0), nameOf(9), nameOf(7), nameOf(3), nameOf(4)}));
    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{0}, {7, 9}, {3, 4}}));
    ASSERT_TRUE(details->ready(7));
    const std::uint32_t entry = rows.entry(7);
    EXPECT_EQ(details->status(entry).size, 2);
    EXPECT_EQ(details->text(entry, 0), "type of " + nameOf(7));
    EXPECT_EQ(details->text(entry, 1), "second");
    EXPECT_EQ(details->text(rows.entry(3), 0), "type of " + nameOf(3)) << "each entry keeps its own texts";
    EXPECT_FALSE(details->ready(5)) << "rows never asked are not read";
}

TEST_F(RowDetailsTest, AnswersForRowsSinceReplacedAreDropped)
{
    auto details = makeDetails(1);
    disk->setShut(true);
    for (int row = 0; row < 3; ++row)
        details->ready(row);
    turn();
    ASSERT_TRUE(disk->waitInside(1));
    const std::string stuck = nameOf(0);

    show("second"); // the same entries' numbers, now other items
    details->reset({4, 7});
    EXPECT_FALSE(details->ready(0));
    turn();
    disk->setShut(false);
    ASSERT_TRUE(pumpUntil([&] { return details->idle(); }));

    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{0}}));
    EXPECT_EQ(details->status(rows.entry(0)).size, static_cast<std::int64_t>(std::string("longer-name").size()));
    EXPECT_EQ(disk->reads(), (std::vector<std::string>{stuck, "longer-name"})) << "the old batch stopped where it was";
}

TEST_F(RowDetailsTest, APaneThatWentIsNeitherWaitedForNorAnswered)
{
    disk->setShut(true);
    {
        auto details = makeDetails(1);
        details->ready(0);
        details->ready(1);
        turn();
        ASSERT_TRUE(disk->waitInside(1));
    } // the pane goes while its read hangs
    disk->setShut(false);
    for (int i = 0; i < 20; ++i) {
        turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(disk->reads().size(), 1u) << "the rest of its batch is not read";
}

TEST_F(RowDetailsTest, AReadStuckInAHungDiskHoldsUpNoOtherRow)
{
    auto details = makeDetails(2);
    disk->held = {nameOf(0)};
    disk->setShut(true);
    details->ready(0);
    turn();
    ASSERT_TRUE(disk->waitInside(1));
    details->ready(5);
    turn();
    EXPECT_TRUE(pumpUntil([&] { return details->ready(5); }));
    EXPECT_FALSE(details->ready(0));
    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{5}}));
}

TEST_F(RowDetailsTest, AHungItemHoldsUpNoneOfTheRowsAskedWithIt)
{
    // A mount point on a hung disk among a screenful of rows: the others show their details.
    auto details = makeDetails(4);
    disk->held = {nameOf(1)};
    disk->setShut(true);
    for (int row = 0; row < 4; ++row)
        details->ready(row);
    turn();
    ASSERT_TRUE(disk->waitInside(1));
    EXPECT_TRUE(pumpUntil([&] { return details->ready(0) && details->ready(2) && details->ready(3); }));
    EXPECT_FALSE(details->ready(1));
    EXPECT_FALSE(details->idle());
    disk->setShut(false);
    EXPECT_TRUE(pumpUntil([&] { return details->idle(); }));
    EXPECT_TRUE(details->ready(1));
}
