// The folder tree on the system's tree control: its items mirror the tree's nodes through reads,
// re-reads and renames, expand buttons follow what the shell says, the path setter's rules hold
// on the real control, and the user's selection, the change watch, the top item, the context
// menu and renaming in place work through the control's own messages.
#include "framework/Exception.h"
#include "framework/TShellChangeThread.h"
#include "framework/win32/CommandMenu.h"
#include "framework/win32/ShellIcons.h"
#include "framework/win32/ShellTreePeer.h"
#include "system/ComApartment.h"

#include "PathSetterCases.h"
#include "ShellPanesFixture.h"
#include "SystemMessage.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <cstring>

using namespace panetest;
using framework::win32::CommandMenuChoice;
using framework::win32::setCommandMenuChooser;

namespace {

// The shell's icon look-ups, held while shut: an item on a hung share keeps the shell inside.
struct HeldIcons {
    std::mutex mutex;
    std::condition_variable changed;
    bool shut = true;
    int asked = 0;
    void open()
    {
        {
            const std::lock_guard lock(mutex);
            shut = false;
        }
        changed.notify_all();
    }
    framework::win32::ShellTreePeer::IconLookup lookup(const std::shared_ptr<HeldIcons> &self)
    {
        return [self](const shell::ItemIdList &item, bool open) {
            {
                std::unique_lock lock(self->mutex);
                ++self->asked;
                self->changed.wait(lock, [&] { return !self->shut; });
            }
            sys::ensureComApartment();
            return framework::win32::shellIconOf(item, open);
        };
    }
};

class TreePane : public ShellPanesTest
{
protected:
    framework::win32::ShellTreePeer &peer() const
    {
        return dynamic_cast<framework::win32::ShellTreePeer &>(*tree().treePeer());
    }

    // The node's item in the control's expand-button state: 1 with a button, 0 without.
    int buttonOf(const ShellTreeNode *node) const { return itemData(itemOf(node), TVIF_CHILDREN).cChildren; }

    // Expands a node the way the user does (the button, or the arrow key): through the control.
    void expandInControl(const ShellTreeNode *node) const
    {
        SendMessageW(treeWindow(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(itemOf(node)));
        pump();
    }

    HWND startEditing(const ShellTreeNode *node) const
    {
        SetFocus(treeWindow());
        return reinterpret_cast<HWND>(SendMessageW(treeWindow(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(itemOf(node))));
    }
    // Types a name into the open editor and ends the edit with Enter.
    void finishEditing(HWND editor, const std::string &name) const
    {
        SetWindowTextW(editor, testsupport::widen(name).c_str());
        SetFocus(editor);
        win32test::pressKey(VK_RETURN);
        pump();
    }

    // The centre of a node's text in screen coordinates.
    POINT screenPointOf(const ShellTreeNode *node) const
    {
        RECT rect{};
        const HTREEITEM item = itemOf(node);
        std::memcpy(&rect, &item, sizeof item);
        SendMessageW(treeWindow(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(treeWindow(), &at);
        return at;
    }
};

// Picks a command by its verb instead of showing the menu, and remembers what it was offered.
struct MenuPick {
    explicit MenuPick(std::string verb)
        : verb(std::move(verb))
    {
        setCommandMenuChooser([this](const CommandMenuChoice &choice) {
            ++shown;
            offered.clear();
            unsigned id = 0;
            for (const auto &command : choice.entries) {
                offered.push_back(command.verb);
                texts.push_back(command.text);
                if (command.verb == this->verb)
                    id = command.id;
            }
            return id;
        });
    }
    ~MenuPick() { setCommandMenuChooser(nullptr); }
    MenuPick(const MenuPick &) = delete;
    MenuPick &operator=(const MenuPick &) = delete;

    std::string verb;
    int shown = 0;
    std::vector<std::string> offered;
    std::vector<std::string> texts;
};

} // namespace

TEST_F(TreePane, TheControlHoldsTheNodesWithTheirNamesInTheTreesOrder)
{
    build({"zeta/", "alpha/inner/", "Beta/", "mid/", "file.txt"});
    panes->loadAndShow();
    const LONG_PTR style = GetWindowLongPtrW(treeWindow(), GWL_STYLE);
    EXPECT_FALSE(style & TVS_LINESATROOT) << "no lines or button at the root level";
    EXPECT_FALSE(style & TVS_SHOWSELALWAYS) << "the selection shows only while the tree has the focus";
    EXPECT_TRUE(style & TVS_EDITLABELS);
    EXPECT_EQ(SendMessageW(treeWindow(), TVM_GETINDENT, 0, 0), MulDiv(19, GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), 96));

    // The one root is the desktop, expanded and selected from the start.
    const HTREEITEM root = next(nullptr, TVGN_ROOT);
    EXPECT_EQ(nodeOfItem(root), tree().nodes().desktop());
    EXPECT_EQ(next(root, TVGN_NEXT), nullptr);
    EXPECT_EQ(textOfItem(root), tree().displayName(tree().nodes().desktop()));
    EXPECT_TRUE(expandedInControl(tree().nodes().desktop()));
    EXPECT_EQ(selectedInControl(), tree().nodes().desktop());

    tree().setPath(path("") + "\\");
    ShellTreeNode *folder = tree().Selected();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(selectedInControl(), folder);
    expandInControl(folder);
    EXPECT_EQ(childTexts(folder), (std::vector<std::string>{"alpha", "Beta", "mid", "zeta"})) << "folders only, by name";
    expandInControl(nodeFor("alpha"));
    EXPECT_EQ(childTexts(nodeFor("alpha")), std::vector<std::string>{"inner"});
    EXPECT_EQ(mirrorMismatch(), "");
}

TEST_F(TreePane, AReadAgainAddsAndRemovesItemsAndKeepsExpansionAndSelection)
{
    build({"a/x/deep/", "a/y/", "a/w/", "a/x/other/"});
    panes->loadAndShow();
    tree().setPath(path("a/x/deep") + "\\");
    ShellTreeNode *x = nodeFor("a/x");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(expandedInControl(x));

    files.mkdir("a\\b");
    ASSERT_TRUE(RemoveDirectoryW(testsupport::widen(path("a/y")).c_str()));
    files.write("a\\x\\touched.txt"); // x stays the same folder, with other times
    tree().rereadAround(x); // reads x's folder a again

    EXPECT_EQ(childTexts(nodeFor("a")), (std::vector<std::string>{"b", "w", "x"}));
    EXPECT_EQ(mirrorMismatch(), "");
    EXPECT_TRUE(expandedInControl(nodeFor("a/x")));
    ASSERT_NE(selectedInControl(), nullptr);
    EXPECT_EQ(selectedInControl(), tree().Selected());
    EXPECT_TRUE(isFolder(tree().itemIdList(selectedInControl()), "a/x/deep"));
}

TEST_F(TreePane, AFolderIsFoundAfterItsContentChangedSinceTheTreeReadIt)
{
    build({"a/b/", "a/sib/"});
    // The shell's data for b carries its times, to the two seconds: the write below must move it.
    files.setWriteTimeBack("a\\b", 60);
    panes->loadAndShow();
    tree().setPath(path("a/sib") + "\\");
    files.write("a\\b\\new.txt");
    tree().setPath(path("a/b") + "\\");
    ASSERT_NE(tree().Selected(), nullptr);
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "a/b"));
    EXPECT_EQ(selectedInControl(), tree().Selected());
}

TEST_F(TreePane, RenamingInPlaceMovesTheNodeWithItsExpandedBranchAndTheSelection)
{
    build({"b/inner/deeper/", "c/", "d/"});
    panes->loadAndShow();
    tree().setPath(path("b/inner/deeper") + "\\");
    const HWND editor = startEditing(nodeFor("b"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(win32test::textOf(editor), "b");
    finishEditing(editor, "e");

    EXPECT_TRUE(files.exists("e\\inner\\deeper"));
    EXPECT_FALSE(files.exists("b"));
    EXPECT_EQ(childTexts(tree().Selected()->parent()->parent()->parent()), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(mirrorMismatch(), "");
    EXPECT_TRUE(expandedInControl(nodeFor("e")));
    EXPECT_TRUE(expandedInControl(nodeFor("e/inner")));
    EXPECT_EQ(selectedInControl(), tree().Selected());
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "e/inner/deeper"));
    EXPECT_TRUE(isFolder(list().folder(), "e/inner/deeper")) << "the list follows its folder's new name";
}

TEST_F(TreePane, ARefusedNameShowsTheErrorBoxAndItemsThatTakeNoNameAreNotEdited)
{
    build({"b/", "c/"});
    panes->loadAndShow();
    tree().setPath(path("c") + "\\");
    win32test::ErrorBoxes boxes;
    const HWND editor = startEditing(nodeFor("b"));
    ASSERT_NE(editor, nullptr);
    finishEditing(editor, "bad:name");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The system's own words for the refusal.
    EXPECT_EQ(boxes.boxes.front().second.rfind(systemMessage(ERROR_INVALID_NAME), 0), 0u) << boxes.boxes.front().second;
    EXPECT_TRUE(files.exists("b"));
    EXPECT_EQ(textOfItem(itemOf(nodeFor("b"))), "b");

    EXPECT_EQ(startEditing(tree().nodes().desktop()), nullptr) << "the desktop takes no new name";
}

TEST_F(TreePane, ExpandButtonsGoWhereTheShellFindsNoSubFolders)
{
    build({"full/sub/", "empty/", "bare/"});
    // The icons held, so that no answer of theirs keeps the pump going until the probes' come.
    auto icons = std::make_shared<HeldIcons>();
    peer().setIconLookup(icons->lookup(icons));
    panes->loadAndShow();
    tree().setPath(path("") + "\\");
    ShellTreeNode *folder = tree().Selected();
    expandInControl(folder);
    // Expanded before anything asked the shell about it: it has none, so no expansion and no button.
    ShellTreeNode *bare = nodeFor("bare");
    EXPECT_EQ(buttonOf(bare), 1) << "until known, a folder may have sub-folders";
    expandInControl(bare);
    EXPECT_FALSE(expandedInControl(bare));
    EXPECT_EQ(buttonOf(bare), 0);

    // Once shown, the others are asked about.
    UpdateWindow(treeWindow());
    ASSERT_TRUE(waitUntil([&] { return !tree().nodes().probesPending() && buttonOf(nodeFor("empty")) == 0; }));
    EXPECT_EQ(buttonOf(nodeFor("full")), 1);
    icons->open();
}

TEST_F(TreePane, ItPaintsWhileTheShellsIconLookUpsHangAndTheItemsIconsComeLater)
{
    build({"sub/"});
    auto icons = std::make_shared<HeldIcons>();
    peer().setIconLookup(icons->lookup(icons));
    panes->loadAndShow();
    tree().setPath(path("sub") + "\\");
    UpdateWindow(treeWindow()); // returns with every look-up held
    const ShellTreeNode *sub = nodeFor("sub");
    ASSERT_NE(sub, nullptr);
    const int folderIcon = framework::win32::TypeIcons().folder().icon;
    EXPECT_EQ(itemData(itemOf(sub), TVIF_IMAGE).iImage, folderIcon) << "a folder's icon stands in";
    EXPECT_TRUE(waitUntil([&] {
        const std::lock_guard lock(icons->mutex);
        return icons->asked > 0;
    }));

    icons->open();
    // A node that changed meanwhile asks again at its next paint.
    ASSERT_TRUE(waitUntil([&] {
        UpdateWindow(treeWindow());
        return peer().iconsSettled();
    }));
    const shell::ItemIdList subId = tree().nodes().itemIdList(sub);
    EXPECT_EQ(itemData(itemOf(sub), TVIF_IMAGE).iImage, framework::win32::shellIconOf(subId, false).index);
    EXPECT_EQ(itemData(itemOf(sub), TVIF_SELECTEDIMAGE).iSelectedImage, framework::win32::shellIconOf(subId, true).index);
}

TEST_F(TreePane, ThePathSetterFollowsItsRulesOnTheControl)
{
    int number = 0;
    for (const sharedcases::PathSetterCase &c : sharedcases::pathSetterCases()) {
        SCOPED_TRACE(c.what);
        if (c.needsLockedFolder)
            continue; // no permissions that lock a test out under Wine
        base = "case" + std::to_string(++number) + "/";
        panes = std::make_unique<Panes>();
        for (const std::string &item : sharedcases::kPathSetterTree) {
            if (item.rfind("locked", 0) != 0)
                build({item});
        }
        files.hide("case" + std::to_string(number) + "\\.hidden");
        if (c.load) {
            panes->list->loaded();
            panes->tree->loaded();
        }
        panes->show();
        if (c.navigateFirst)
            tree().setPath(path(c.navigateFirst) + "\\");
        const ShellTreeNode *before = tree().Selected();
        const ShellTreeNode *beforeInControl = selectedInControl();
        const shell::ItemIdList elsewhere = idOf("");
        list().setFolder(elsewhere);

        std::string text = c.text;
        std::replace(text.begin(), text.end(), '/', '\\');
        if (!text.empty() && text.front() == '@')
            text = path("") + text.substr(1);
        switch (c.outcome) {
        case sharedcases::PathOutcome::SelectsIt: {
            tree().setPath(text);
            ASSERT_NE(tree().Selected(), nullptr);
            EXPECT_TRUE(isFolder(tree().selectedFolder(), c.selects));
            EXPECT_EQ(selectedInControl(), tree().Selected());
            EXPECT_TRUE(isFolder(list().folder(), c.selects));
            for (const ShellTreeNode *n = tree().Selected()->parent(); n != tree().nodes().top(); n = n->parent())
                EXPECT_TRUE(expandedInControl(n)) << tree().displayName(n);
            break;
        }
        case sharedcases::PathOutcome::Nothing:
            tree().setPath(text);
            EXPECT_EQ(tree().Selected(), before);
            EXPECT_EQ(selectedInControl(), beforeInControl);
            EXPECT_EQ(list().folder(), elsewhere);
            break;
        case sharedcases::PathOutcome::NoNodeNoError:
            EXPECT_NO_THROW(tree().setPath(text));
            EXPECT_EQ(tree().Selected(), nullptr);
            EXPECT_EQ(selectedInControl(), nullptr);
            EXPECT_EQ(list().folder(), elsewhere);
            break;
        case sharedcases::PathOutcome::InvalidPath:
            try {
                tree().setPath(text);
                ADD_FAILURE() << "no error";
            } catch (const framework::EInvalidPath &error) {
                EXPECT_EQ(error.message(), "Fehler beim Festlegen des Pfades: \"" + text + "\"");
            }
            EXPECT_EQ(tree().Selected(), before);
            EXPECT_EQ(list().folder(), elsewhere);
            break;
        }
        panes.reset();
        pump();
    }
}

TEST_F(TreePane, TheWatchIsOnTheShownFolderHoweverItWasReached)
{
    build({"a/b/"});
    tree().setAutoRefresh(true);
    panes->loadAndShow();
    tree().setPath(path("a/b") + "\\");
    EXPECT_TRUE(isFolder(list().folder(), "a/b"));
    ASSERT_NE(tree().changeWatch(), nullptr);
    EXPECT_EQ(tree().changeWatch()->folderPath(), path("a/b"));

    // The arrow key moves the control's selection from b up to a.
    SetFocus(treeWindow());
    win32test::pressKey(VK_UP);
    EXPECT_TRUE(isFolder(tree().selectedFolder(), "a"));
    EXPECT_TRUE(isFolder(list().folder(), "a"));
    ASSERT_NE(tree().changeWatch(), nullptr);
    EXPECT_EQ(tree().changeWatch()->folderPath(), path("a"));
}

TEST_F(TreePane, FocusAloneSelectsNoNode)
{
    build({"file.txt"});
    panes->loadAndShow();
    tree().setPath(path("file.txt"));
    ASSERT_EQ(tree().Selected(), nullptr);
    const shell::ItemIdList listed = list().folder();
    SetFocus(treeWindow());
    pump();
    EXPECT_EQ(selectedInControl(), nullptr);
    EXPECT_EQ(tree().Selected(), nullptr);
    EXPECT_EQ(list().folder(), listed);
}

TEST_F(TreePane, TheChangeWatchReadsTheSelectedBranchAgain)
{
    build({"w/one/", "w/three/"});
    tree().setAutoRefresh(true);
    panes->loadAndShow();
    tree().setPath(path("w/one") + "\\");
    SetFocus(treeWindow());
    win32test::pressKey(VK_UP); // the user selects w: the watch moves there
    ASSERT_TRUE(isFolder(tree().selectedFolder(), "w"));
    ShellTreeNode *w = tree().Selected();
    ASSERT_TRUE(expandedInControl(w));
    int handled = 0;
    tree().onWatchedChangeHandled = [&] { ++handled; };

    files.mkdir("w\\two");
    ASSERT_TRUE(waitUntil([&] { return handled > 0 && childTexts(w).size() == 3; }));
    EXPECT_EQ(childTexts(w), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(mirrorMismatch(), "");
    EXPECT_EQ(selectedInControl(), w);
    EXPECT_TRUE(expandedInControl(w));
}

TEST_F(TreePane, TheTopItemIsTheFirstLineOrAsNearAsScrollingReaches)
{
    std::vector<std::string> many;
    for (int i = 100; i < 160; ++i)
        many.push_back("many/d" + std::to_string(i) + "/");
    build(many);
    panes->loadAndShow();

    tree().setPath(path("many/d110") + "\\");
    tree().setTopItem(tree().Selected());
    EXPECT_EQ(firstVisibleInControl(), tree().Selected());
    EXPECT_EQ(tree().TopItem(), tree().Selected());

    // Near the end of the tree fewer lines follow than fill it: scrolled as far as it goes.
    tree().setPath(path("many/d158") + "\\");
    tree().setTopItem(tree().Selected());
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    GetScrollInfo(treeWindow(), SB_VERT, &scroll);
    EXPECT_EQ(scroll.nPos, scroll.nMax - static_cast<int>(scroll.nPage) + 1);
    EXPECT_NE(firstVisibleInControl(), tree().Selected());

    // A hidden tree scrolls once it shows again.
    tree().setVisible(false);
    pump();
    tree().setPath(path("many/d120") + "\\");
    tree().setTopItem(tree().Selected());
    tree().setVisible(true);
    UpdateWindow(treeWindow());
    pump();
    EXPECT_EQ(firstVisibleInControl(), tree().Selected());
}

TEST_F(TreePane, TheContextMenuActsOnTheNodeUnderThePointerAndTheSelectionStays)
{
    build({"a/b/", "a/sib/"});
    panes->loadAndShow();
    tree().setPath(path("a/b") + "\\");
    ShellTreeNode *b = tree().Selected();
    MenuPick pick("rename");

    // A right-click on sib: the control asks for the menu at the pointer.
    const POINT at = screenPointOf(nodeFor("a/sib"));
    SendMessageW(treeWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(treeWindow()), MAKELPARAM(at.x, at.y));
    pump();
    EXPECT_EQ(pick.shown, 1);
    EXPECT_NE(std::find(pick.offered.begin(), pick.offered.end(), "rename"), pick.offered.end());
    HWND editor = reinterpret_cast<HWND>(SendMessageW(treeWindow(), TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(editor, nullptr) << "the shell's rename command edits the name in place";
    EXPECT_EQ(win32test::textOf(editor), "sib");
    EXPECT_EQ(tree().Selected(), b);
    EXPECT_EQ(selectedInControl(), b);
    SendMessageW(treeWindow(), TVM_ENDEDITLABELNOW, TRUE, 0);
    pump();

    // From the keyboard the menu is the selected node's.
    SendMessageW(treeWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(treeWindow()), MAKELPARAM(-1, -1));
    pump();
    EXPECT_EQ(pick.shown, 2);
    editor = reinterpret_cast<HWND>(SendMessageW(treeWindow(), TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(win32test::textOf(editor), "b");
    SendMessageW(treeWindow(), TVM_ENDEDITLABELNOW, TRUE, 0);
    pump();
}

// A right-click as the control reports it: it runs its own mouse loop on the press and tells its
// parent with NM_RCLICK (Wine then sends WM_CONTEXTMENU to the parent, not to the tree). Press and
// release back to back, and one held a while, give the same menu.
TEST_F(TreePane, ARightClickOnANodeGivesThatNodesMenuQuickOrHeld)
{
    build({"a/b/", "a/sib/", "a/third/"});
    panes->loadAndShow();
    tree().setPath(path("a/b") + "\\");
    pump();
    ShellTreeNode *b = tree().Selected();
    ASSERT_NE(b, nullptr);
    MenuPick pick("rename");
    const auto clientPointOf = [&](ShellTreeNode *node) {
        POINT at = screenPointOf(node);
        ScreenToClient(treeWindow(), &at);
        return MAKELPARAM(at.x, at.y);
    };
    const auto editedName = [&] {
        const HWND editor = reinterpret_cast<HWND>(SendMessageW(treeWindow(), TVM_GETEDITCONTROL, 0, 0));
        const std::string name = editor ? win32test::textOf(editor) : std::string("(no editor)");
        SendMessageW(treeWindow(), TVM_ENDEDITLABELNOW, TRUE, 0);
        pump();
        return name;
    };

    const LPARAM sib = clientPointOf(nodeFor("a/sib"));
    PostMessageW(treeWindow(), WM_RBUTTONDOWN, MK_RBUTTON, sib);
    PostMessageW(treeWindow(), WM_RBUTTONUP, 0, sib);
    pump();
    EXPECT_EQ(pick.shown, 1) << "one menu for a quick click";
    EXPECT_EQ(editedName(), "sib");
    EXPECT_EQ(tree().Selected(), b) << "the selection stays";
    EXPECT_EQ(selectedInControl(), b);

    const LPARAM third = clientPointOf(nodeFor("a/third"));
    // The release comes while the control's mouse loop waits for it.
    std::thread release([window = treeWindow(), third] {
        Sleep(300);
        PostMessageW(window, WM_RBUTTONUP, 0, third);
    });
    PostMessageW(treeWindow(), WM_RBUTTONDOWN, MK_RBUTTON, third);
    pump();
    release.join();
    pump();
    EXPECT_EQ(pick.shown, 2) << "one menu for a held click";
    EXPECT_EQ(editedName(), "third");
    EXPECT_EQ(tree().Selected(), b);
}

TEST_F(TreePane, AfterAShellCommandTheTreeReadsTheNodesFolderAgain)
{
    build({"a/b/"});
    panes->loadAndShow();
    tree().setPath(path("a/b") + "\\");
    MenuPick pick("copy"); // runs without a window of its own
    files.mkdir("a\\new");
    const POINT at = screenPointOf(nodeFor("a/b"));
    SendMessageW(treeWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(treeWindow()), MAKELPARAM(at.x, at.y));
    pump();
    ASSERT_EQ(pick.shown, 1);
    EXPECT_EQ(childTexts(nodeFor("a")), (std::vector<std::string>{"b", "new"}));
    EXPECT_EQ(mirrorMismatch(), "");
}
