// A paste done by a child process: the same outcome and reports as the paste itself, a cancel
// that leaves no half item, and no file of this process open in the target meanwhile (so that
// the program can end while the target's file system holds a write).
#include "shell/PasteInChild.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <unistd.h>

using shell::PasteMode;
using shell::PasteOutcome;
using shell::PasteProgress;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

// 3 MiB plus 4321 bytes, 3,150,049 in all. The cancel test needs a report from strictly inside
// this file, so it must stay too big to be copied in one step.
const std::string kBig((std::size_t(3) << 20) + 4321, 'c');

class Observer final : public shell::PasteObserver
{
public:
    explicit Observer(std::function<void(const PasteProgress &)> onReport = {})
        : onReport_(std::move(onReport))
    {
    }
    // The report is stored and counted before the callback runs, so a callback that looks at the
    // observer already finds the current one.
    void progressed(const PasteProgress &progress) override
    {
        last = progress;
        ++reports;
        if (onReport_)
            onReport_(progress);
    }
    PasteProgress last;
    int reports = 0;
    // The paste gets this flag's address beside the observer, so a callback can cancel the very
    // paste that is reporting to it.
    std::atomic<bool> cancel{false};

private:
    std::function<void(const PasteProgress &)> onReport_;
};

// The files this process has open below folder, by /proc/self/fd.
std::vector<std::string> openBelow(const std::string &folder)
{
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // The error code overload keeps a descriptor that has closed since it was listed from
        // throwing; such an entry is skipped.
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        // The added slash keeps a sibling such as "dst2" from counting as "dst". It also means
        // that an open handle on the folder itself is not counted.
        if (!ec && target.starts_with(folder + "/"))
            found.push_back(target);
    }
    return found;
}

} // namespace

TEST(PasteInChild, ArrivesAsThePasteItselfWouldAndReportsItsWay)
{
    for (const PasteMode mode : {PasteMode::Copy, PasteMode::Move}) {
        SCOPED_TRACE(mode == PasteMode::Copy ? "copy" : "move");
        TempTree tree;
        tree.mkdir("src/folder/sub");
        tree.mkdir("dst");
        tree.write("src/big.bin", kBig);
        tree.write("src/folder/sub/a.txt", "a");
        tree.write("dst/big.bin", "taken");
        // Both passes share one tree: the first pastes the file, the second the folder, each
        // beside a source that does not exist. The checks after the loop need both to have run.
        for (const bool lockstep : {false, true}) {
            Observer observer;
            const PasteOutcome outcome = shell::pastePathsInChild(
                {tree.path(lockstep ? "src/folder" : "src/big.bin"), tree.path("src/gone")}, tree.path("dst"), mode,
                {&observer.cancel, &observer}, lockstep);
            EXPECT_FALSE(outcome.cancelled);
            ASSERT_EQ(outcome.errors.size(), 1u); // the missing source, in the child's own words
            EXPECT_NE(outcome.errors[0].find("src/gone"), std::string::npos) << outcome.errors[0];
            ASSERT_EQ(outcome.pastedPaths.size(), 1u);
            // dst/big.bin exists beforehand, so the file arrives under a copy name, while the
            // folder finds its own name free.
            EXPECT_EQ(outcome.pastedPaths[0], tree.path(lockstep ? "dst/folder" : "dst/big (copy).bin"));
            EXPECT_GT(observer.reports, 1);
            EXPECT_EQ(observer.last.itemsDone, observer.last.itemsTotal);
        }
        EXPECT_EQ(readFile(tree.path("dst/big (copy).bin")), kBig);
        EXPECT_EQ(readFile(tree.path("dst/folder/sub/a.txt")), "a");
        EXPECT_EQ(readFile(tree.path("dst/big.bin")), "taken");
        EXPECT_EQ(std::filesystem::exists(tree.path("src/big.bin")), mode == PasteMode::Copy);
    }
}

TEST(PasteInChild, HoldsNoFileOfThisProcessInTheTargetAndACancelLeavesNoHalfItem)
{
    TempTree tree;
    tree.mkdir("src");
    tree.mkdir("dst");
    tree.write("src/small.txt", "small");
    tree.write("src/big.bin", kBig);
    // The placeholder makes the emptiness check below fail if the callback never caught the paste
    // midway.
    std::vector<std::string> openMidway{"not looked"};
    // The callback needs the observer that is still being constructed from it, so it goes through
    // this pointer, which must be set before the paste starts.
    Observer *self = nullptr;
    Observer observer([&](const PasteProgress &p) {
        // bytesDone runs over the whole paste: small.txt accounts for the first 5 bytes, so
        // big.bin is partly done strictly between 5 and 3,150,054. Testing the flag lets only the
        // first such report take the look.
        if (p.currentName.ends_with("big.bin") && p.bytesDone > 5 && p.bytesDone < 5 + kBig.size()
            && !self->cancel) {
            openMidway = openBelow(tree.path("dst"));
            self->cancel = true;
        }
    });
    self = &observer;
    const PasteOutcome outcome = shell::pastePathsInChild({tree.path("src/small.txt"), tree.path("src/big.bin")},
                                                          tree.path("dst"), PasteMode::Copy,
                                                          {&observer.cancel, &observer}, true);
    EXPECT_TRUE(openMidway.empty()) << openMidway.front();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
    EXPECT_EQ(outcome.pastedPaths, std::vector<std::string>{tree.path("dst/small.txt")});
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(tree.path("dst")))
        left.push_back(entry.path().filename().string());
    // The whole listing is compared, so a leftover under a temporary name would fail here too.
    EXPECT_EQ(left, std::vector<std::string>{"small.txt"});
    EXPECT_EQ(readFile(tree.path("src/big.bin")), kBig);
}
