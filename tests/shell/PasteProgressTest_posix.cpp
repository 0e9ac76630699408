// The paste engine's progress reports and its cancel: whatever the point of the cancel, no half
// item stays in the target, the sources stay as they were, and the items done before stay.
#include "shell/Paste.h"

#include "FileProbes.h"
#include "OtherDeviceFolder_posix.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using shell::PasteMode;
using shell::PasteOutcome;
using shell::PasteProgress;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

constexpr std::size_t kBigFile = (std::size_t(3) << 20) + 12345; // several of the engine's chunks

std::string bigContent(char seed)
{
    std::string content(kBigFile, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return content;
}

// Every file, link and folder below root, by relative path, with its content (files), target
// (links), "/" (folders) or "special": two snapshots compare equal only when nothing changed.
std::map<std::string, std::string> snapshot(const std::string &root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> items;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec)))
        return items;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            items[relative] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            items[relative] = "/";
        else if (it->is_regular_file())
            items[relative] = readFile(it->path().string());
        else
            items[relative] = "special"; // never opened: a pipe would block
    }
    return items;
}

// Cancels the paste the first time its condition holds, and keeps every report.
class CancelWhen : public shell::PasteObserver
{
public:
    explicit CancelWhen(std::function<bool(const PasteProgress &)> condition)
        : condition_(std::move(condition))
    {
    }
    void progressed(const PasteProgress &progress) override
    {
        reports.push_back(progress);
        if (!flag && condition_ && condition_(progress))
            flag = true;
    }
    shell::PasteControl control() { return {&flag, this}; }

    std::atomic<bool> flag{false};
    std::vector<PasteProgress> reports;

private:
    std::function<bool(const PasteProgress &)> condition_;
};

// Runs work on a thread without root's right to pass over file modes, as a user runs the
// program: a read-only folder then keeps its content in, as it does for anyone but root.
// Capabilities belong to a thread; the test program's own stay as they are.
void asPlainUser(const std::function<void()> &work)
{
    std::thread thread([&] {
        if (::geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        }
        work();
    });
    thread.join();
}

using testsupport::OtherDeviceFolder;

// The sources every case pastes from: a plain file of several chunks, and a tree with files,
// a link, a big file and a read-only folder with content.
void fillSources(const TempTree &tree)
{
    tree.mkdir("src/tree/sub");
    tree.mkdir("src/tree/readonly");
    tree.mkdir("dst");
    tree.write("src/small.txt", "small");
    tree.write("src/big.bin", bigContent('a'));
    tree.write("src/tree/a.txt", "a");
    tree.write("src/tree/sub/b.txt", "bb");
    tree.write("src/tree/sub/big.bin", bigContent('b'));
    tree.write("src/tree/readonly/c.txt", "ccc");
    tree.symlink("a.txt", "src/tree/link");
    tree.chmod("src/tree/readonly", 0500);
}

// True while a big file is partly copied: some, but not all, of its bytes are done.
std::function<bool(const PasteProgress &)> midFile()
{
    auto start = std::make_shared<std::pair<std::string, std::uint64_t>>();
    return [start](const PasteProgress &p) {
        if (p.currentName != start->first)
            *start = {p.currentName, p.bytesDone};
        const std::uint64_t done = p.bytesDone - start->second;
        return p.currentName.ends_with("big.bin") && done > 0 && done < kBigFile;
    };
}

} // namespace

TEST(PasteProgress, CountsAddUpAndOnlyGrow)
{
    TempTree tree;
    fillSources(tree);
    CancelWhen observer(nullptr);
    const PasteOutcome outcome =
        shell::pastePaths({tree.path("src/small.txt"), tree.path("src/tree")}, tree.path("dst"), PasteMode::Copy,
                          observer.control());
    ASSERT_TRUE(outcome.ok()) << outcome.errors.front();
    EXPECT_FALSE(outcome.cancelled);
    ASSERT_FALSE(observer.reports.empty());
    // small.txt; tree, a.txt, link, sub, b.txt, sub/big.bin, readonly, c.txt
    const PasteProgress &last = observer.reports.back();
    EXPECT_EQ(last.itemsTotal, 9u);
    EXPECT_EQ(last.itemsDone, 9u);
    EXPECT_EQ(last.bytesTotal, 5u + 1 + 2 + kBigFile + 3);
    EXPECT_EQ(last.bytesDone, last.bytesTotal);
    // The totals are known from the first report on; nothing goes backwards.
    EXPECT_EQ(observer.reports.front().itemsTotal, 9u);
    EXPECT_EQ(observer.reports.front().itemsDone, 0u);
    for (std::size_t i = 1; i < observer.reports.size(); ++i) {
        EXPECT_GE(observer.reports[i].itemsDone, observer.reports[i - 1].itemsDone);
        EXPECT_GE(observer.reports[i].bytesDone, observer.reports[i - 1].bytesDone);
    }
    // The big file is reported chunk by chunk, under its own name.
    const auto chunks = std::count_if(observer.reports.begin(), observer.reports.end(), midFile());
    EXPECT_GE(chunks, 2);
    EXPECT_EQ(snapshot(tree.path("dst/tree")), snapshot(tree.path("src/tree")));
}

TEST(PasteProgress, ACancelLeavesNoHalfItemAndTheSourcesAsTheyWere)
{
    const OtherDeviceFolder other;
    const struct {
        const char *name;
        std::vector<std::string> sources; // below src/
        PasteMode mode;
        bool otherDevice;
        std::function<bool(const PasteProgress &)> when;
        std::vector<std::string> arrived; // top-level names in the target afterwards
    } cases[] = {
        {"before anything", {"small.txt", "tree"}, PasteMode::Copy, false, [](auto &) { return true; }, {}},
        {"a file half copied", {"big.bin"}, PasteMode::Copy, false, midFile(), {}},
        {"a tree at its third item", {"tree"}, PasteMode::Copy, false,
         [](const PasteProgress &p) { return p.itemsDone == 3; }, {}},
        {"a tree inside its big file", {"tree"}, PasteMode::Copy, false, midFile(), {}},
        {"the second source, after the first is whole", {"small.txt", "tree", "big.bin"}, PasteMode::Copy, false,
         [](const PasteProgress &p) { return p.itemsDone == 3; }, {"small.txt"}},
        {"a move on one file system, between items", {"small.txt", "big.bin"}, PasteMode::Move, false,
         [](const PasteProgress &p) { return p.itemsDone == 1; }, {"small.txt"}},
        {"a move across file systems, inside its copy", {"small.txt", "tree"}, PasteMode::Move, true, midFile(),
         {"small.txt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherDevice && other.path().empty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": no second file system\n";
            continue;
        }
        TempTree tree;
        fillSources(tree);
        const std::string target = c.otherDevice ? other.path() + "/" + c.name : tree.path("dst");
        std::filesystem::create_directory(target);
        auto before = snapshot(tree.path("src"));
        std::vector<std::string> sources;
        for (const std::string &source : c.sources)
            sources.push_back(tree.path("src/" + source));

        CancelWhen observer(c.when);
        PasteOutcome outcome;
        asPlainUser([&] { outcome = shell::pastePaths(sources, target, c.mode, observer.control()); });

        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(outcome.ok()) << outcome.errors.front(); // a cancel is no error
        std::vector<std::string> arrived;
        for (const auto &entry : std::filesystem::directory_iterator(target))
            arrived.push_back(entry.path().filename().string());
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_EQ(outcome.pastedPaths.size(), c.arrived.size());
        // What arrived is whole, and only what was moved has left the sources.
        for (const std::string &name : c.arrived) {
            EXPECT_EQ(readFile(target + "/" + name), before[name]);
            if (c.mode == PasteMode::Move)
                before.erase(name);
        }
        EXPECT_EQ(snapshot(tree.path("src")), before);
        if (c.otherDevice)
            asPlainUser([&] { std::filesystem::remove_all(target); });
    }
}

TEST(PasteProgress, AMoveAcrossFileSystemsThatFailsTakesItsReadOnlyPartialCopyAlong)
{
    // The copy of a tree with a read-only folder and a pipe cannot be complete: the original
    // stays, and the partial copy goes, the read-only folder's content with it.
    const OtherDeviceFolder other;
    if (other.path().empty())
        GTEST_SKIP() << "no second file system to move to";
    TempTree tree;
    fillSources(tree);
    ASSERT_EQ(::mkfifo(tree.path("src/tree/pipe").c_str(), 0644), 0);
    const auto before = snapshot(tree.path("src"));
    PasteOutcome outcome;
    asPlainUser([&] { outcome = shell::pastePaths({tree.path("src/tree")}, other.path(), PasteMode::Move); });
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(std::filesystem::is_empty(other.path())) << "a partial copy stayed behind";
    EXPECT_EQ(snapshot(tree.path("src")), before);
}

TEST(PasteProgress, ACopyUnderWayBearsNoNameOfItsOwnUntilItIsWhole)
{
    // Looked at while the copy is inside its big file, the target holds a file's copy not at all
    // (an unnamed file) and a tree's only under a hidden temporary name, never under the item's
    // name: a program that ends there (a hung file system never answers) leaves nothing that
    // passes for the item. Whole, it takes the
    // first free name, also when the plain one was taken meanwhile.
    const struct {
        const char *name;
        std::string source;        // below src/
        const char *takenMeanwhile; // made in the target while the copy is under way, or null
        std::string arrivesAs;
    } cases[] = {
        {"a file", "big.bin", nullptr, "big.bin"},
        {"a tree", "tree", nullptr, "tree"},
        {"a file whose name is taken while it copies", "big.bin", "big.bin", "big (copy).bin"},
        {"a tree whose name is taken while it copies", "tree", "tree", "tree (copy)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        fillSources(tree);
        const std::string target = tree.path("dst");
        std::vector<std::string> seenMidway;
        bool looked = false;
        const auto midway = midFile();
        CancelWhen observer([&](const PasteProgress &p) {
            if (!looked && midway(p)) {
                looked = true;
                for (const auto &entry : std::filesystem::directory_iterator(target))
                    seenMidway.push_back(entry.path().filename().string());
                if (c.takenMeanwhile)
                    tree.write(std::string("dst/") + c.takenMeanwhile, "theirs");
            }
            return false;
        });
        PasteOutcome outcome;
        asPlainUser([&] {
            outcome = shell::pastePaths({tree.path("src/" + c.source)}, target, PasteMode::Copy, observer.control());
        });

        ASSERT_TRUE(looked);
        // A file is an unnamed one until whole, where the file system makes those (ext4, tmpfs).
        ASSERT_EQ(seenMidway.size(), c.source == "tree" ? 1u : 0u);
        if (!seenMidway.empty()) {
            EXPECT_TRUE(seenMidway[0].starts_with(".vireldo-paste-")) << seenMidway[0];
        }
        EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
        ASSERT_EQ(outcome.pastedPaths, std::vector<std::string>{target + "/" + c.arrivesAs});
        std::vector<std::string> after;
        for (const auto &entry : std::filesystem::directory_iterator(target))
            after.push_back(entry.path().filename().string());
        std::sort(after.begin(), after.end());
        std::vector<std::string> expected{c.arrivesAs};
        if (c.takenMeanwhile)
            expected.push_back(c.takenMeanwhile);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected) << "no temporary stays";
        if (c.source == "tree") {
            EXPECT_EQ(snapshot(target + "/" + c.arrivesAs), snapshot(tree.path("src/tree")));
        } else {
            EXPECT_EQ(readFile(target + "/" + c.arrivesAs), bigContent('a'));
            if (c.takenMeanwhile) {
                EXPECT_EQ(readFile(target + "/" + c.takenMeanwhile), "theirs");
            }
        }
    }
}
