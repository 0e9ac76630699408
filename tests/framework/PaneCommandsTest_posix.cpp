// The panes' one rule for the commands of their items, on the headless backend: which of our
// freedesktop commands a menu offers and enables, what waits for the disk, and what the chosen
// command does for the pane.
#include "framework/PaneCommands.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "headless/HeadlessBackend.h"

#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/Trash.h"

#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using framework::PaneCommandHost;
using framework::PaneCommandTarget;
using framework::PaneMenu;
using shell::CommandRole;
using shell::ItemIdList;
using shell::ItemKind;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

// The desktop's part, recorded: what it was asked to carry out.
class RecordingDesktop : public framework::DesktopCommands
{
public:
    bool clipboardHoldsFiles() const override { return holdsFiles; }
    bool carryOut(CommandRole role, const std::vector<ItemIdList> &items, framework::TWinControl &,
                  const std::function<void()> &) override
    {
        if (role != CommandRole::Cut && role != CommandRole::Copy && role != CommandRole::Paste
            && role != CommandRole::CopyPath && role != CommandRole::Properties)
            return false;
        asked.emplace_back(role, items);
        return true;
    }
    bool holdsFiles = false;
    std::vector<std::pair<CommandRole, std::vector<ItemIdList>>> asked;
};

class PaneCommands : public ::testing::Test
{
protected:
    PaneCommands()
    {
        files.write("file.txt", "text");
        files.mkdir("folder");
        headless::setDesktopCommands(&desktop);
        host.startRename = [this] { ++renames; };
        host.refresh = [this] { ++refreshes; };
        host.openFolder = [this](const ItemIdList &folder) { opened.push_back(folder); };
    }
    ~PaneCommands() override
    {
        headless::setDesktopCommands(nullptr);
        headless::setMenuChooser(nullptr);
        PaneMenu::setQuestionRunner(nullptr);
    }

    ItemIdList item(const std::string &relative) const
    {
        const auto id = shell::Namespace::parsePath(files.path(relative));
        EXPECT_TRUE(id) << relative;
        return id.value_or(ItemIdList());
    }

    // The enabled commands once the disk has answered.
    std::set<CommandRole> enabledOnceAnswered(const std::vector<ItemIdList> &items)
    {
        PaneMenu menu(panel, PaneCommandTarget{items, false}, host);
        EXPECT_TRUE(testsupport::eventually([&] {
            application.ProcessMessages();
            return !menu.waitingForDisk();
        }));
        std::set<CommandRole> enabled;
        for (const shell::ItemCommandEntry &entry : menu.entries()) {
            if (!entry.separator && entry.enabled)
                enabled.insert(entry.role);
        }
        return enabled;
    }

    // Chooses the entry of role in a menu for items, once the disk has answered.
    void choose(CommandRole role, const std::vector<ItemIdList> &items, bool firstIsFolder = false)
    {
        headless::setMenuChooser([this, role](PaneMenu &menu) -> unsigned {
            EXPECT_TRUE(testsupport::eventually([&] {
                application.ProcessMessages();
                return !menu.waitingForDisk();
            }));
            for (const shell::ItemCommandEntry &entry : menu.entries()) {
                if (!entry.separator && entry.role == role)
                    return entry.id;
            }
            return 0;
        });
        framework::showPaneMenu(panel, PaneCommandTarget{items, firstIsFolder}, host, {});
    }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const auto &box : peer.boxes)
            texts.push_back(box.second);
        return texts;
    }

    int argc = 1;
    char name[8] = "test";
    char *argv[2] = {name, nullptr};
    framework::TApplication application{argc, argv};
    headless::ApplicationPeer &peer = dynamic_cast<headless::ApplicationPeer &>(application.peer());
    framework::TForm form;
    framework::TPanel panel{&form};
    TempTree files;
    RecordingDesktop desktop;
    PaneCommandHost host;
    int renames = 0;
    int refreshes = 0;
    std::vector<ItemIdList> opened;
};

} // namespace

TEST_F(PaneCommands, OffersTheCommandsThatApplyToTheItems)
{
    using C = CommandRole;
    files.write("doomed.txt", "d");
    ASSERT_TRUE(shell::FileOperations::moveToTrash(item("doomed.txt")).ok);
    const ItemIdList trash = ItemIdList().child(ItemKind::Trash, {});
    const ItemIdList trashed = trash.child(ItemKind::FileSystem, "doomed.txt");
    const ItemIdList computer = ItemIdList().child(ItemKind::Computer, {});
    const struct {
        const char *name;
        std::vector<ItemIdList> items;
        bool clipboardHoldsFiles;
        std::set<C> enabled;
    } cases[] = {
        {"file", {item("file.txt")}, true, {C::Open, C::Cut, C::Copy, C::MoveToTrash, C::Rename, C::CopyPath, C::Properties}},
        {"folder", {item("folder")}, false,
         {C::Open, C::Cut, C::Copy, C::MoveToTrash, C::Rename, C::NewFolder, C::CopyPath, C::Properties}},
        {"folder, files on the clipboard", {item("folder")}, true,
         {C::Open, C::Cut, C::Copy, C::Paste, C::MoveToTrash, C::Rename, C::NewFolder, C::CopyPath, C::Properties}},
        {"two items: only what takes several", {item("file.txt"), item("folder")}, true,
         {C::Cut, C::Copy, C::MoveToTrash, C::CopyPath}},
        {"virtual Computer", {computer}, true, {C::Open, C::Properties}},
        {"virtual Trash: nothing may be added", {trash}, true, {C::Open, C::Properties}},
        {"an item in the trash: only looked at", {trashed}, true, {C::Open, C::Copy, C::CopyPath, C::Properties}},
        {"a volume", {*shell::Namespace::parsePath("/")}, true, {C::Open, C::Paste, C::NewFolder, C::CopyPath, C::Properties}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop.holdsFiles = c.clipboardHoldsFiles;
        EXPECT_EQ(enabledOnceAnswered(c.items), c.enabled);
    }
    // What the menu refuses, the operations refuse too.
    EXPECT_FALSE(shell::FileOperations::rename(trashed, "other.txt").ok);
    EXPECT_FALSE(shell::FileOperations::moveToTrash(trashed).ok);
    EXPECT_FALSE(shell::FileOperations::createFolder(trash).ok);
    EXPECT_FALSE(shell::FileOperations::paste({files.path("file.txt")}, trash, shell::PasteMode::Copy).ok);
    EXPECT_EQ(readFile(shell::Trash::homeTrashPath() + "/files/doomed.txt"), "d");
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(PaneCommands, TheMenuShowsAtOnceAndEnablesWhatTheDiskAnswersWhileItIsUp)
{
    // The worker's question held, as on a hung disk.
    std::function<void()> held;
    PaneMenu::setQuestionRunner([&held](std::function<void()> question) { held = std::move(question); });
    desktop.holdsFiles = true;
    std::map<CommandRole, bool> atShow;
    std::map<CommandRole, bool> afterAnswer;
    int changes = 0;
    headless::setMenuChooser([&](PaneMenu &menu) -> unsigned {
        for (const shell::ItemCommandEntry &entry : menu.entries())
            if (!entry.separator)
                atShow[entry.role] = entry.enabled;
        EXPECT_TRUE(menu.waitingForDisk());
        menu.setChanged([&] { ++changes; });
        EXPECT_TRUE(held) << "the question went to a worker";
        if (held)
            held();
        application.ProcessMessages();
        for (const shell::ItemCommandEntry &entry : menu.entries())
            if (!entry.separator)
                afterAnswer[entry.role] = entry.enabled;
        return 0;
    });
    framework::showPaneMenu(panel, PaneCommandTarget{{item("folder")}, true}, host, {});
    EXPECT_EQ(headless::menusShownByPanes() > 0, true);
    EXPECT_TRUE(atShow[CommandRole::Open] && atShow[CommandRole::Rename] && atShow[CommandRole::MoveToTrash])
        << "what needs no disk is known at once";
    EXPECT_FALSE(atShow[CommandRole::NewFolder]);
    EXPECT_FALSE(atShow[CommandRole::Paste]);
    EXPECT_TRUE(afterAnswer[CommandRole::NewFolder]);
    EXPECT_TRUE(afterAnswer[CommandRole::Paste]);
    EXPECT_EQ(changes, 1);

    // An answer that comes after the menu has gone touches nothing.
    held = nullptr;
    headless::setMenuChooser(nullptr);
    framework::showPaneMenu(panel, PaneCommandTarget{{item("folder")}, true}, host, {});
    ASSERT_TRUE(held);
    held();
    application.ProcessMessages();
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PaneCommands, TheChosenCommandIsCarriedOutForThePane)
{
    choose(CommandRole::Rename, {item("file.txt")});
    EXPECT_EQ(renames, 1) << "edited in place";

    choose(CommandRole::Open, {item("folder")}, true);
    ASSERT_EQ(opened.size(), 1u) << "a folder opens in the pane";
    EXPECT_EQ(opened[0], item("folder"));

    choose(CommandRole::NewFolder, {item("folder")}, true);
    EXPECT_TRUE(std::filesystem::is_directory(files.path("folder/New Folder")));
    EXPECT_EQ(refreshes, 1);

    files.write("other.txt", "o");
    choose(CommandRole::MoveToTrash, {item("file.txt"), item("other.txt")});
    EXPECT_FALSE(testsupport::fileExists(files.path("file.txt")));
    EXPECT_FALSE(testsupport::fileExists(files.path("other.txt")));
    EXPECT_EQ(readFile(shell::Trash::homeTrashPath() + "/files/file.txt"), "text");
    EXPECT_EQ(refreshes, 2) << "one refresh for all the items";

    for (const CommandRole role : {CommandRole::Copy, CommandRole::Properties}) {
        desktop.asked.clear();
        choose(role, {item("folder")}, true);
        ASSERT_EQ(desktop.asked.size(), 1u) << "the desktop's";
        EXPECT_EQ(desktop.asked[0].first, role);
        EXPECT_EQ(desktop.asked[0].second, std::vector<ItemIdList>{item("folder")});
    }
    EXPECT_TRUE(boxes().empty()) << boxes().front();

    // The item went away before the command ran: one box, nothing to bring up to date.
    files.write("vanishing.txt");
    const ItemIdList vanishing = item("vanishing.txt");
    headless::setMenuChooser([&](PaneMenu &menu) -> unsigned {
        std::filesystem::remove(files.path("vanishing.txt"));
        return menu.commands()->entryOf(CommandRole::MoveToTrash)->id;
    });
    framework::showPaneMenu(panel, PaneCommandTarget{{vanishing}, false}, host, {});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("vanishing.txt"), std::string::npos) << boxes()[0];
    EXPECT_EQ(refreshes, 2);
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(PaneCommands, AKeyRunsItsCommandOnlyWhereItApplies)
{
    std::unique_ptr<PaneMenu> pending;
    const auto key = [&](CommandRole role, PaneCommandTarget target) {
        framework::runPaneKey(panel, role, std::move(target), host, pending);
        EXPECT_TRUE(testsupport::eventually([&] {
            application.ProcessMessages();
            return !pending || !pending->waitingForDisk();
        }));
    };
    // Delete on the trash itself: nothing, as a disabled command.
    key(CommandRole::MoveToTrash, PaneCommandTarget{{ItemIdList().child(ItemKind::Trash, {})}, true});
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(boxes().empty());

    // Paste into a file with files on the clipboard goes to the desktop, which says why it cannot.
    desktop.holdsFiles = true;
    key(CommandRole::Paste, PaneCommandTarget{{item("file.txt")}, false});
    ASSERT_EQ(desktop.asked.size(), 1u);
    EXPECT_EQ(desktop.asked[0].first, CommandRole::Paste);
    // Without files there is nothing to paste.
    desktop.holdsFiles = false;
    key(CommandRole::Paste, PaneCommandTarget{{item("folder")}, true});
    EXPECT_EQ(desktop.asked.size(), 1u);

    key(CommandRole::MoveToTrash, PaneCommandTarget{{item("file.txt")}, false});
    EXPECT_FALSE(testsupport::fileExists(files.path("file.txt")));
    EXPECT_EQ(refreshes, 1);
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(PaneCommands, AKeyThatWaitsForTheDiskRunsOnceItAnswersAndNotAfterThePaneWent)
{
    std::function<void()> held;
    PaneMenu::setQuestionRunner([&held](std::function<void()> question) { held = std::move(question); });
    desktop.holdsFiles = true;
    auto pending = std::make_unique<std::unique_ptr<PaneMenu>>();
    framework::runPaneKey(panel, CommandRole::Paste, PaneCommandTarget{{item("folder")}, true}, host, *pending);
    ASSERT_TRUE(held) << "the folder's question went to a worker";
    EXPECT_TRUE(desktop.asked.empty()) << "nothing pasted before the disk answers";
    held();
    application.ProcessMessages();
    ASSERT_EQ(desktop.asked.size(), 1u);
    EXPECT_EQ(desktop.asked[0].first, CommandRole::Paste);

    // The pane goes while the disk is asked: its key is dropped with it.
    held = nullptr;
    framework::runPaneKey(panel, CommandRole::Paste, PaneCommandTarget{{item("folder")}, true}, host, *pending);
    ASSERT_TRUE(held);
    pending.reset();
    held();
    application.ProcessMessages();
    EXPECT_EQ(desktop.asked.size(), 1u);
}

TEST_F(PaneCommands, EachCommandHasAKeyLetterOfItsOwn)
{
    // A letter two entries share only moves between them; a letter of its own chooses at once.
    PaneMenu menu(panel, PaneCommandTarget{{item("folder")}, true}, host);
    std::map<char, std::string> byLetter;
    for (const shell::ItemCommandEntry &entry : menu.entries()) {
        if (entry.separator)
            continue;
        const std::size_t amp = entry.text.find('&');
        ASSERT_TRUE(amp != std::string::npos && amp + 1 < entry.text.size()) << entry.text << " has no key letter";
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(entry.text[amp + 1])));
        const auto [at, isNew] = byLetter.emplace(letter, entry.text);
        EXPECT_TRUE(isNew) << entry.text << " shares its letter with " << at->second;
    }
    EXPECT_EQ(byLetter.size(), 9u);
}
