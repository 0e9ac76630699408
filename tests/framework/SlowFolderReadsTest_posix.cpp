// Reads of the panes on a disk that hangs: a folder's other entries show while one link waits on
// its target, a read that went on past its wait comes in by itself, and a pane that went drops
// what its reads find later. The hung calls are stand-ins held by the test (HeldCalls).
#include "framework/ShellListRows.h"
#include "framework/ShellTreeNodes.h"
#include "framework/TApplication.h"
#include "shell/Namespace.h"

#include "HeldCalls.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using framework::ShellTreeNode;
using framework::ShellTreeNodes;

class SlowFolderReads : public ::testing::Test
{
protected:
    SlowFolderReads()
        : application(argc, argv)
    {
        files.mkdir("dir1");
        files.mkdir("dir2");
        files.write("file.txt");
        files.mkdir("target");
        files.symlink(files.path("target"), "hung"); // its answer waits until let go
        files.symlink(files.path("target"), "near"); // answers at once
        files.symlink(files.path("file.txt"), "toFile");
        held = std::make_shared<testsupport::HeldCalls>();
    }

    shell::ItemIdList folder() const { return *shell::Namespace::parsePath(files.root()); }

    // Asks the kind of an entry as the namespace does, but an item named by a held key waits.
    framework::EntrySettler::Ask heldAsk() const
    {
        return [held = held](const shell::ItemIdList &item, std::uint8_t flags) {
            held->pass(std::string(item.last().name));
            return shell::Namespace::settledFlags(item, flags);
        };
    }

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
    framework::TApplication application;
    testsupport::TempTree files;
    std::shared_ptr<testsupport::HeldCalls> held;
};

std::vector<std::string> childNames(const ShellTreeNode *node)
{
    std::vector<std::string> out;
    for (const ShellTreeNode *child : node->children())
        out.emplace_back(child->rawName());
    return out;
}

ShellTreeNode *readDownTo(ShellTreeNodes &nodes, const shell::ItemIdList &folder)
{
    ShellTreeNode *node = nodes.desktop();
    for (const shell::ItemStep &step : folder.steps()) {
        if (!node || !nodes.readChildren(node))
            return nullptr;
        node = nodes.findChild(node, step);
    }
    return node;
}

std::vector<std::string> rowNames(const framework::ShellListRows &rows)
{
    std::vector<std::string> out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out.emplace_back(rows.rawName(row));
    return out;
}

} // namespace

TEST_F(SlowFolderReads, TheTreeShowsTheOtherSubFoldersWhileALinkWaitsAndTakesItInWhenItAnswers)
{
    ShellTreeNodes nodes;
    nodes.setReadWait(-1);
    nodes.setKindAsk(heldAsk());
    nodes.createDesktop();
    held->hold("hung");
    ShellTreeNode *node = readDownTo(nodes, folder());
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(nodes.readChildren(node));
    EXPECT_EQ(childNames(node), (std::vector<std::string>{"dir1", "dir2", "near", "target"}));
    EXPECT_TRUE(nodes.readsPending());

    held->release("hung");
    ASSERT_TRUE(pumpUntil([&] { return !nodes.readsPending(); }));
    EXPECT_EQ(childNames(node), (std::vector<std::string>{"dir1", "dir2", "hung", "near", "target"}));
    for (std::size_t row = 0; row < node->children().size(); ++row)
        EXPECT_EQ(node->children()[row]->row(), static_cast<int>(row));
}

TEST_F(SlowFolderReads, AReadPastItsWaitComesInByItselfAndAGoneTreeDropsItsAnswers)
{
    const shell::ItemIdList shown = folder();
    const auto heldReader = [held = held](const shell::ItemIdList &id, shell::FolderListing &out) {
        const std::optional<std::string> path = shell::Namespace::fileSystemPath(id);
        held->pass(path ? *path : std::string());
        return shell::Namespace::list(id, shell::ListWhat::FoldersOnly, out);
    };
    int readIn = 0;
    {
        ShellTreeNodes nodes;
        nodes.setReadWait(-1);
        nodes.createDesktop();
        ShellTreeNode *node = readDownTo(nodes, shown);
        ASSERT_NE(node, nullptr);
        nodes.setReader(heldReader);
        nodes.setReadWait(0);
        nodes.onReadIn = [&](ShellTreeNode *in) {
            ++readIn;
            EXPECT_EQ(in, node);
        };
        held->hold(files.root());
        EXPECT_FALSE(nodes.readChildren(node));
        EXPECT_FALSE(node->childrenRead());
        EXPECT_TRUE(node->hasChildren()); // unknown yet: keeps its button
        held->release(files.root());
        ASSERT_TRUE(pumpUntil([&] { return readIn == 1; }));
        EXPECT_TRUE(node->childrenRead());
        EXPECT_EQ(childNames(node).front(), "dir1");

        // Once more, and the nodes go while the read hangs.
        ShellTreeNode *dir1 = node->children().front();
        held->hold(files.path("dir1"));
        EXPECT_FALSE(nodes.readChildren(dir1));
        ASSERT_TRUE(held->waitInside(1));
    }
    held->release(files.path("dir1"));
    for (int i = 0; i < 20; ++i) {
        application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(readIn, 1) << "what a gone tree's read found reached nobody";
}

TEST_F(SlowFolderReads, TheListShowsEveryRowWhileALinkWaitsThenMovesItAmongTheFolders)
{
    framework::ShellListRows rows;
    rows.setReadWait(60000);
    rows.setKindAsk(heldAsk());
    held->hold("hung");
    rows.setFolder(folder());
    ASSERT_FALSE(rows.isReading());
    // Every entry is there at once; the link that waits counts as a file until it answers.
    EXPECT_EQ(rowNames(rows), (std::vector<std::string>{"dir1", "dir2", "near", "target", "file.txt", "hung", "toFile"}));
    EXPECT_TRUE(rows.isSettling());
    int rearranged = 0;
    rows.onRowsRearranging = [&](const std::function<void()> &apply) {
        ++rearranged;
        apply();
    };

    held->release("hung");
    ASSERT_TRUE(pumpUntil([&] { return !rows.isSettling(); }));
    EXPECT_EQ(rearranged, 1);
    EXPECT_EQ(rowNames(rows), (std::vector<std::string>{"dir1", "dir2", "hung", "near", "target", "file.txt", "toFile"}));
    EXPECT_TRUE(rows.isFolder(2));
    EXPECT_TRUE(rows.flags(2) & shell::IsLink);
}
