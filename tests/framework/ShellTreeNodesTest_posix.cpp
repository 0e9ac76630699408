// The tree's nodes over a real folder: what the view hears when a branch is read again, and
// that the nodes of items that stay are the same nodes (the view keeps their expansion and
// selection by them).
#include "framework/Exception.h"
#include "framework/ShellTreeNodes.h"
#include "shell/Namespace.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using framework::ShellTreeNode;
using framework::ShellTreeNodes;

namespace {

// Builds real folders in a temporary tree, reads them into ShellTreeNodes and checks both the
// resulting nodes and what a listener hears. The listener turns removals, insertions, reorders and
// changes into short strings in order of arrival, and checks inside its callbacks that the indices
// fit the child list. The tests take node pointers before a change on disk and compare them after
// a reread or rename, so that identity counts as well as content. Where events matter, recording
// starts afresh after the setup reads, which leaves just the operation under test in the list.
class RecordingListener : public framework::ShellTreeListener
{
public:
    // Logged here and not in nodesInserted, so one insertion gives one entry, placed where the
    // announcement came.
    void nodesAboutToBeInserted(ShellTreeNode *, int first, int last) override { log("insert", first, last); }
    void nodesInserted(ShellTreeNode *parent, int first, int last) override
    {
        // The new nodes are in place when the view hears of them.
        EXPECT_LE(static_cast<std::size_t>(last), parent->children().size() - 1);
        // A node's row must already agree with its index when the view is told, or the view would
        // look up the wrong sibling.
        EXPECT_EQ(parent->children()[static_cast<std::size_t>(first)]->row(), first);
    }
    void nodesAboutToBeRemoved(ShellTreeNode *parent, int first, int last) override
    {
        // The nodes that go are still there to be looked up.
        EXPECT_LT(static_cast<std::size_t>(last), parent->children().size());
        log("remove", first, last);
    }
    void nodesRemoved(ShellTreeNode *, int, int) override {}
    void childrenAboutToBeReordered(ShellTreeNode *) override { events.push_back("reorder"); }
    void childrenReordered(ShellTreeNode *) override {}
    void nodeChanged(ShellTreeNode *) override { events.push_back("changed"); }
    void expandButtonsChanged(const std::vector<ShellTreeNode *> &) override {}

    std::vector<std::string> events;

private:
    // Both ends are inclusive, so a single node at index 2 reads "insert 2-2".
    void log(const char *what, int first, int last)
    {
        events.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
    }
};

std::vector<std::string> names(const ShellTreeNode *node)
{
    std::vector<std::string> out;
    for (const ShellTreeNode *child : node->children())
        out.emplace_back(child->rawName());
    return out;
}

// Returns null when the path does not parse or a step has no node. As a side effect it reads the
// children of each node it passes, but not those of the node it returns.
ShellTreeNode *nodeFor(ShellTreeNodes &nodes, const std::string &path)
{
    const auto id = shell::Namespace::parsePath(path);
    if (!id)
        return nullptr;
    ShellTreeNode *node = nodes.desktop();
    for (const shell::ItemStep &step : id->steps()) {
        // Must come before findChild, because a node not yet read has no children to search.
        nodes.readChildren(node);
        node = nodes.findChild(node, step);
        if (!node)
            return nullptr;
    }
    return node;
}

} // namespace

TEST(ShellTreeNodes, ARereadKeepsTheNodesOfItemsThatStayAndTellsTheViewEveryChange)
{
    testsupport::TempTree tree;
    for (const char *folder : {"b", "d", "f", "f/inner"})
        tree.mkdir(folder);
    tree.write("a-file"); // files are no nodes

    ShellTreeNodes nodes;
    RecordingListener listener;
    nodes.setListener(&listener);
    nodes.createDesktop();
    ShellTreeNode *root = nodeFor(nodes, tree.root());
    ASSERT_NE(root, nullptr);
    nodes.readChildren(root);
    ASSERT_EQ(names(root), (std::vector<std::string>{"b", "d", "f"}));
    ShellTreeNode *d = root->children()[1];
    ShellTreeNode *f = root->children()[2];
    // Gives f children of its own, so that the reread has something to keep; d stays unread.
    nodes.readChildren(f);
    ASSERT_EQ(names(f), (std::vector<std::string>{"inner"}));

    tree.mkdir("a");
    tree.mkdir("e");
    ::rmdir(tree.path("b").c_str());
    listener.events.clear();
    // The predicate names the nodes to treat as expanded, here f alone.
    nodes.reread(root, [f](const ShellTreeNode *node) { return node == f; });

    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "d", "e", "f"}));
    EXPECT_EQ(root->children()[1], d) << "d stays the same node";
    EXPECT_EQ(root->children()[3], f) << "f stays the same node";
    EXPECT_EQ(d->row(), 1);
    EXPECT_EQ(f->row(), 3);
    EXPECT_TRUE(f->childrenRead()) << "an expanded node is read again, not dropped";
    EXPECT_EQ(names(f), (std::vector<std::string>{"inner"}));
    // Each index counts in the list as it stands at that moment: b, d, f loses b at 0, gains a at
    // 0 to become a, d, f, then gains e at 2. The branch below f has not changed on disk and adds
    // no event.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"remove 0-0", "insert 0-0", "insert 2-2"}));
}

TEST(ShellTreeNodes, ACollapsedNodeForgetsItsChildrenAndAFolderWithoutAnyLosesItsButton)
{
    testsupport::TempTree tree;
    tree.mkdir("full/inner");
    tree.mkdir("empty");

    ShellTreeNodes nodes;
    nodes.createDesktop();
    ShellTreeNode *root = nodeFor(nodes, tree.root());
    ASSERT_NE(root, nullptr);
    nodes.readChildren(root);
    // Children come in name order, so "empty" is at 0 and "full" at 1.
    ShellTreeNode *empty = root->children()[0];
    ShellTreeNode *full = root->children()[1];
    EXPECT_TRUE(empty->hasChildren()) << "unread: taken to have some";
    nodes.readChildren(empty);
    EXPECT_FALSE(empty->hasChildren()) << "read and found none";
    nodes.readChildren(full);
    ASSERT_TRUE(full->childrenRead());

    // No node counts as expanded, so even the children already read under full are dropped.
    nodes.reread(root, [](const ShellTreeNode *) { return false; });
    EXPECT_FALSE(full->childrenRead()) << "collapsed: read afresh on the next expansion";
    EXPECT_TRUE(full->hasChildren());
}

TEST(ShellTreeNodes, ARenamedNodeKeepsItsChildrenAndMovesToItsPlace)
{
    testsupport::TempTree tree;
    tree.mkdir("a");
    tree.mkdir("b/inner");
    tree.mkdir("c");

    ShellTreeNodes nodes;
    RecordingListener listener;
    nodes.setListener(&listener);
    nodes.createDesktop();
    ShellTreeNode *root = nodeFor(nodes, tree.root());
    ASSERT_NE(root, nullptr);
    nodes.readChildren(root);
    ShellTreeNode *b = root->children()[1];
    // Without this read there would be no children for the rename to preserve.
    nodes.readChildren(b);

    listener.events.clear();
    const shell::ItemIdList renamed = nodes.rename(b, "z");
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "z"}));
    EXPECT_EQ(root->children()[2], b);
    EXPECT_EQ(names(b), (std::vector<std::string>{"inner"}));
    EXPECT_EQ(nodes.itemIdList(b), renamed);
    // The move from index 1 to 2 is told as a reorder, not as a removal and insertion, which would
    // cost the view its expansion and selection.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"changed", "reorder"}));

    EXPECT_THROW(nodes.rename(b, "a"), framework::Exception) << "a taken name is refused";
    // The refused rename leaves both the name and the order as they were.
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "z"}));
}

TEST(ShellTreeNodes, TheOpenNodeGoesWithItsFolder)
{
    testsupport::TempTree tree;
    tree.mkdir("w/sub/x");
    tree.mkdir("w/other");
    ShellTreeNodes nodes;
    nodes.createDesktop();
    ShellTreeNode *w = nodeFor(nodes, tree.path("w"));
    // This walk reads w again on its way down, and the pointer to w taken above must survive that.
    ShellTreeNode *other = nodeFor(nodes, tree.path("w/other"));
    nodes.setOpenNode(nodeFor(nodes, tree.path("w/sub/x")));
    ASSERT_NE(nodes.openNode(), nullptr);

    ::rmdir(tree.path("w/sub/x").c_str());
    ::rmdir(tree.path("w/sub").c_str());
    // The open node x lies two levels below w, so it goes as part of the vanished sub branch, not
    // as a direct child of w.
    nodes.reread(w, [](const ShellTreeNode *) { return true; });
    EXPECT_EQ(nodes.openNode(), nullptr);
    EXPECT_EQ(names(w), std::vector<std::string>{"other"});

    // The next open node is the only one the view hears of: the gone one is never named again.
    RecordingListener listener;
    nodes.setListener(&listener);
    nodes.setOpenNode(other);
    EXPECT_EQ(listener.events, std::vector<std::string>{"changed"});
    // The listener is declared after nodes and so destroyed first; detaching it keeps nodes from
    // holding a dead pointer.
    nodes.setListener(nullptr);
}
