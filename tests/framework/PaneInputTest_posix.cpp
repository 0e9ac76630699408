// The panes' input rule on the headless backend: the shared cases through the panes' entry
// points, and where a menu from the keyboard shows.
#include "framework/PaneInput.h"
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "headless/HeadlessBackend.h"
#include "shared/PaneInputCases.h"
#include "shell/Namespace.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using framework::TPaneAction;
using framework::TPaneKind;
using sharedcases::PaneGesture;
using sharedcases::PaneInputCase;

namespace {

class PaneInput : public ::testing::Test
{
protected:
    PaneInput()
    {
        for (const std::string &entry : sharedcases::kPaneInputTree) {
            if (entry.back() == '/')
                files.mkdir(entry.substr(0, entry.size() - 1));
            else
                files.write(entry);
        }
        list = new framework::TShellListView(&form);
        list->rows().setReadWait(60000);
        tree = new framework::TShellTreeView(&form);
        tree->loaded();
        list->setFolder(idOf("."));
    }

    shell::ItemIdList idOf(const std::string &relative) const
    {
        return shell::Namespace::parsePath(relative == "." ? files.root() : files.path(relative))
            .value_or(shell::ItemIdList());
    }
    int row(const std::string &name) const { return list->rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name)); }
    framework::ShellTreeNode *node(const std::string &relative) const { return tree->nodes().loadedNodeFor(idOf(relative)); }
    std::vector<std::string> selectedNames() const
    {
        std::vector<std::string> names;
        for (const int r : list->listPeer()->selectedRows())
            names.emplace_back(list->rows().rawName(r));
        return names;
    }
    framework::TRect rectOf(TPaneKind pane, const std::string &name) const
    {
        return pane == TPaneKind::List ? list->listPeer()->rowOnScreen(row(name))
                                       : tree->treePeer()->nodeOnScreen(node(name));
    }
    framework::TPoint centre(const framework::TRect &rect) const
    {
        return {rect.Left + rect.Width / 2, rect.Top + rect.Height / 2};
    }

    // Feeds the input as the backends do; true when the pane took a key.
    bool feed(const PaneInputCase &c)
    {
        if (c.pane == TPaneKind::List) {
            switch (c.gesture) {
            case PaneGesture::Key:
                return list->nativeKey(c.key, c.shift);
            case PaneGesture::RightClick:
                if (c.on.empty())
                    list->nativeContextMenu(framework::TMenuOrigin::Pointer, -1, {5, 1000});
                else
                    list->nativeContextMenu(framework::TMenuOrigin::Pointer, row(c.on), centre(rectOf(c.pane, c.on)));
                return false;
            case PaneGesture::DoubleClick:
                list->nativeRowDoubleClicked(row(c.on));
                return false;
            }
        }
        switch (c.gesture) {
        case PaneGesture::Key:
            return tree->nativeKey(c.key, c.shift);
        case PaneGesture::RightClick:
            if (c.on.empty())
                tree->nativeContextMenu(framework::TMenuOrigin::Pointer, nullptr, {5, 1000});
            else
                tree->nativeContextMenu(framework::TMenuOrigin::Pointer, node(c.on), centre(rectOf(c.pane, c.on)));
            return false;
        case PaneGesture::DoubleClick:
            return false;
        }
        return false;
    }

    testsupport::TempTree files;
    framework::TForm form;
    framework::TShellListView *list = nullptr;
    framework::TShellTreeView *tree = nullptr;
    sharedcases::PaneActionRecorder seen;
};

TEST_F(PaneInput, EveryInputLeadsToItsActionOnItsItems)
{
    for (const PaneInputCase &c : sharedcases::paneInputCases()) {
        SCOPED_TRACE(c.what);
        if (c.pane == TPaneKind::List) {
            std::vector<int> rows;
            for (const std::string &name : c.selected)
                rows.push_back(row(name));
            list->listPeer()->setSelection(rows, rows.empty() ? -1 : rows.back());
        } else if (c.selected.empty()) {
            headless::peerOf<headless::ShellTreePeer>(tree).select(nullptr);
        } else {
            tree->setPath(files.path(c.selected.front()));
            ASSERT_EQ(tree->Selected(), node(c.selected.front()));
        }
        auto &listPeer = headless::peerOf<headless::ShellListPeer>(list);
        auto &treePeer = headless::peerOf<headless::ShellTreePeer>(tree);
        listPeer.editing = -1;
        treePeer.editing = nullptr;
        seen.forget();
        const bool taken = feed(c);
        if (c.gesture == PaneGesture::Key) {
            EXPECT_EQ(taken, c.taken);
        }
        EXPECT_EQ(seen.count, c.action == TPaneAction::None ? 0 : 1);
        EXPECT_EQ(seen.action, c.action);
        std::vector<shell::ItemIdList> target;
        for (const std::string &name : c.target)
            target.push_back(idOf(name));
        EXPECT_EQ(seen.items, target);
        if (c.selectedAfter) {
            if (c.pane == TPaneKind::List) {
                EXPECT_EQ(selectedNames(), *c.selectedAfter);
            } else {
                EXPECT_EQ(tree->Selected(), node(c.selectedAfter->front()));
            }
        }
        EXPECT_EQ(listPeer.editing, -1);
        EXPECT_EQ(treePeer.editing, nullptr);
        EXPECT_EQ(list->folder(), idOf("."));
        if (!c.menuOn.empty()) {
            EXPECT_TRUE(rectOf(c.pane, c.menuOn).contains(seen.menuAt))
                << "at " << seen.menuAt.X << "," << seen.menuAt.Y;
        }
    }
}

TEST(KeyboardMenuPoint, LiesInsideTheItemsNameNearItsStart)
{
    const struct {
        framework::TRect item;
        framework::TPoint at;
    } cases[] = {
        {{100, 40, 200, 18}, {109, 49}}, // half a line in, halfway down
        {{100, 40, 200, 36}, {118, 58}}, // twice the scale: twice as far in
        {{100, 40, 6, 18}, {103, 49}},   // a name narrower than a line is high: its middle
        {{0, 0, 0, 0}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(framework::keyboardMenuPoint(c.item), c.at) << c.item.Left << "," << c.item.Width << "x" << c.item.Height;
}

// The menu is for the items the watcher saw, and the tree marks the node it is up for only while
// it is up (the selected node is no other).
TEST_F(PaneInput, TheTreeMarksTheMenusNodeWhileItsMenuIsUp)
{
    framework::setPaneActionWatcher(nullptr);
    tree->setPath(files.path("Folder"));
    auto &peer = headless::peerOf<headless::ShellTreePeer>(tree);
    std::vector<framework::ShellTreeNode *> markedDuringMenu;
    headless::setMenuChooser([&](framework::PaneMenu &) {
        markedDuringMenu = peer.menuMarked;
        return 0u;
    });
    tree->nativeContextMenu(framework::TMenuOrigin::Pointer, node("Other"), {5, 5});
    headless::setMenuChooser(nullptr);
    EXPECT_EQ(markedDuringMenu, std::vector<framework::ShellTreeNode *>{node("Other")});
    EXPECT_EQ(peer.menuMarked, (std::vector<framework::ShellTreeNode *>{node("Other"), nullptr}));
    EXPECT_EQ(tree->Selected(), node("Folder"));
}

} // namespace
