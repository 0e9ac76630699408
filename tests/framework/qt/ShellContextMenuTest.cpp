#include "framework/TApplication.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/PropertiesDialog.h"
#include "framework/qt/ShellContextMenu.h"

#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/Trash.h"
#include "shell/qt/FileClipboard.h"

#include "FileProbes.h"
#include "FrameworkTestSupport.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <thread>

using framework::qt::ShellCommand;
using framework::qt::ShellContextMenu;
using shell::FileClipboard;
using shell::ItemIdList;
using shell::ItemKind;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A pane stand-in that records what the menu asks of it, and the error boxes shown.
class ShellContextMenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.write("file.txt", "text");
        tree.mkdir("folder");
        pane.show();
        host.startRename = [this] { ++renames; };
        host.refresh = [this] { ++refreshes; };
        host.openFolder = [this](const ItemIdList &folder) { opened.push_back(folder); };
        FileClipboard::clear();
    }
    void TearDown() override { FileClipboard::clear(); }
    std::vector<std::string> errors() const { return recorder.texts(); }

    ItemIdList item(const std::string &relative) const
    {
        const auto id = shell::Namespace::parsePath(tree.path(relative));
        EXPECT_TRUE(id) << relative;
        return id ? *id : ItemIdList();
    }
    void run(ShellCommand command, const ItemIdList &target)
    {
        ShellContextMenu::run(command, &pane, target, host);
        // A paste goes on beside the window: its end is what these tests look at.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !framework::qt::BackgroundPaste::running(&pane); }, 30000));
    }

    TempTree tree;
    QWidget pane;
    framework::qt::ShellMenuHost host;
    int renames = 0;
    int refreshes = 0;
    std::vector<ItemIdList> opened;
    frameworktest::ErrorBoxRecorder recorder;
};

// Which commands a menu offers, by command.
std::map<ShellCommand, bool> enabledCommands(const ItemIdList &item)
{
    QMenu menu;
    ShellContextMenu::fill(menu, item);
    std::map<ShellCommand, bool> enabled;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            enabled[static_cast<ShellCommand>(action->data().toInt())] = action->isEnabled();
    }
    return enabled;
}

} // namespace

TEST_F(ShellContextMenuFixture, OffersTheCommandsThatApplyToTheItem)
{
    using C = ShellCommand;
    const ItemIdList computer = ItemIdList().child(ItemKind::Computer, {});
    const ItemIdList trash = ItemIdList().child(ItemKind::Trash, {});
    const struct {
        const char *name;
        ItemIdList item;
        bool clipboardHoldsFiles;
        std::vector<C> enabled;
    } cases[] = {
        {"file", item("file.txt"), true, {C::Open, C::Cut, C::Copy, C::MoveToTrash, C::Rename, C::CopyPath, C::Properties}},
        {"folder", item("folder"), false,
         {C::Open, C::Cut, C::Copy, C::MoveToTrash, C::Rename, C::NewFolder, C::CopyPath, C::Properties}},
        {"folder, files on the clipboard", item("folder"), true,
         {C::Open, C::Cut, C::Copy, C::Paste, C::MoveToTrash, C::Rename, C::NewFolder, C::CopyPath, C::Properties}},
        {"virtual Computer", computer, true, {C::Open, C::Properties}},
        {"virtual Trash", trash, true, {C::Open, C::Properties}},
        {"a volume", *shell::Namespace::parsePath("/"), true, {C::Open, C::Paste, C::NewFolder, C::CopyPath, C::Properties}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clipboardHoldsFiles)
            FileClipboard::put({tree.path("file.txt")}, false);
        else
            FileClipboard::clear();
        const auto enabled = enabledCommands(c.item);
        EXPECT_EQ(enabled.size(), 9u);
        for (const auto &[command, isEnabled] : enabled) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), command) != c.enabled.end();
            EXPECT_EQ(isEnabled, expected) << "command " << static_cast<int>(command);
        }
    }
}

TEST_F(ShellContextMenuFixture, CopyOrCutThenPasteIntoAFolder)
{
    run(ShellCommand::Copy, item("file.txt"));
    run(ShellCommand::Paste, item("folder"));
    EXPECT_EQ(readFile(tree.path("folder/file.txt")), "text");
    EXPECT_EQ(readFile(tree.path("file.txt")), "text");
    EXPECT_TRUE(FileClipboard::holdsFiles()); // a copy can be pasted again
    run(ShellCommand::Paste, item("folder"));
    EXPECT_EQ(readFile(tree.path("folder/file (copy).txt")), "text");
    EXPECT_EQ(refreshes, 2);

    run(ShellCommand::Cut, item("file.txt"));
    run(ShellCommand::Paste, item("folder"));
    EXPECT_FALSE(exists(tree.path("file.txt")));
    EXPECT_EQ(readFile(tree.path("folder/file (copy 2).txt")), "text");
    EXPECT_FALSE(FileClipboard::holdsFiles()); // moved items are gone from where it pointed
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(ShellContextMenuFixture, TrashNewFolderRenameOpenAndCopyPath)
{
    run(ShellCommand::MoveToTrash, item("file.txt"));
    EXPECT_FALSE(exists(tree.path("file.txt")));
    EXPECT_EQ(readFile(shell::Trash::homeTrashPath() + "/files/file.txt"), "text");
    EXPECT_EQ(refreshes, 1);

    run(ShellCommand::NewFolder, item("folder"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("folder/New Folder")));
    EXPECT_EQ(refreshes, 2);

    run(ShellCommand::Rename, item("folder"));
    EXPECT_EQ(renames, 1);

    run(ShellCommand::Open, item("folder"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], item("folder"));

    run(ShellCommand::CopyPath, item("folder"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain").toStdString(), tree.path("folder"));
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(ShellContextMenuFixture, FailuresGoToTheErrorBox)
{
    // The clipboard still names a file that has gone since.
    FileClipboard::put({tree.path("gone.txt")}, false);
    run(ShellCommand::Paste, item("folder"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("gone.txt"), std::string::npos) << errors()[0];
    EXPECT_EQ(refreshes, 1);

    // The item went away before the command ran.
    const ItemIdList vanished = item("file.txt");
    std::filesystem::remove(tree.path("file.txt"));
    run(ShellCommand::MoveToTrash, vanished);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ShellContextMenuFixture, PopupCarriesOutTheChosenCommand)
{
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == static_cast<int>(ShellCommand::Rename))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    ShellContextMenu::popup(&pane, item("file.txt"), pane.mapToGlobal(QPoint(5, 5)), host);
    EXPECT_EQ(renames, 1);

    // Closing the menu without a choice does nothing.
    QTimer::singleShot(0, [] {
        if (auto *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    ShellContextMenu::popup(&pane, item("file.txt"), pane.mapToGlobal(QPoint(5, 5)), host);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ShellContextMenuFixture, PropertiesShowWhatTheItemIs)
{
    tree.write("notes.txt", "12345");
    tree.chmod("notes.txt", 0640);
    tree.symlink("notes.txt", "link");
    run(ShellCommand::Properties, item("notes.txt"));
    run(ShellCommand::Properties, item("link"));
    run(ShellCommand::Properties, ItemIdList().child(ItemKind::Computer, {}));
    const auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 3);
    for (const auto *dialog : dialogs) {
        EXPECT_TRUE(dialog->isVisible() && !dialog->isModal());
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->filled(); }, 30000));
        EXPECT_EQ(dialog->field("status"), "");
    }

    const auto *file = dialogs[0];
    EXPECT_EQ(file->field("name"), "notes.txt");
    EXPECT_TRUE(file->field("kind").contains("text/plain")) << file->field("kind").toStdString();
    EXPECT_EQ(file->field("location"), QString::fromStdString(tree.root()));
    EXPECT_TRUE(file->field("size").contains("5 bytes")) << file->field("size").toStdString();
    EXPECT_EQ(file->field("permissions"), "-rw-r----- (0640)");
    EXPECT_FALSE(file->field("modified").isEmpty());
    EXPECT_FALSE(file->field("owner").isEmpty());

    EXPECT_EQ(dialogs[1]->field("linkTarget"), "notes.txt");
    EXPECT_TRUE(dialogs[1]->field("kind").contains("inode/symlink"));
    EXPECT_EQ(dialogs[2]->field("kind"), "Virtual folder");
    EXPECT_EQ(dialogs[2]->field("size"), "");
    qDeleteAll(dialogs);
}

TEST_F(ShellContextMenuFixture, EachCommandHasAKeyLetterOfItsOwn)
{
    // A letter two entries share only moves between them; a letter of its own chooses at once.
    QMenu menu;
    ShellContextMenu::fill(menu, item("folder"));
    std::map<QKeySequence, QString> byLetter;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QKeySequence letter = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(letter.isEmpty()) << action->text().toStdString() << " has no key letter";
        const auto [at, isNew] = byLetter.emplace(letter, action->text());
        EXPECT_TRUE(isNew) << action->text().toStdString() << " shares its letter with " << at->second.toStdString();
    }
    EXPECT_EQ(byLetter.size(), 9u);
}

TEST_F(ShellContextMenuFixture, PropertiesOfALongOrDisguisedNameFitAndShowWhatItIs)
{
    const std::string longName = std::string(251, 'n') + ".txt"; // the longest a name may be
    tree.write(longName, "x");
    tree.mkdir("in\u202Eside");
    tree.write("in\u202Eside/invoice\u202Efdp.exe", "x");
    run(ShellCommand::Properties, item(longName));
    run(ShellCommand::Properties, item("in\u202Eside/invoice\u202Efdp.exe"));
    const auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 2);
    for (const auto *dialog : dialogs)
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->filled(); }, 30000));

    // Wrapped on screen, whole in the text; neither too wide nor, from wrapping, too tall.
    const QSize screen = dialogs[0]->screen()->availableGeometry().size();
    EXPECT_EQ(dialogs[0]->field("name"), QString::fromStdString(longName));
    EXPECT_LE(dialogs[0]->frameGeometry().width(), screen.width());
    EXPECT_LE(dialogs[0]->frameGeometry().height(), screen.height() / 2);

    EXPECT_EQ(dialogs[1]->field("name"), QStringLiteral("invoice<U+202E>fdp.exe"));
    EXPECT_EQ(dialogs[1]->field("location"), QString::fromStdString(tree.root()) + QStringLiteral("/in<U+202E>side"));
    qDeleteAll(dialogs);
}

TEST_F(ShellContextMenuFixture, TheTrashIsOnlyLookedAt)
{
    // Items in the trash belong with their info files: nothing may rename, move or add there.
    tree.write("doomed.txt", "d");
    ASSERT_TRUE(shell::FileOperations::moveToTrash(item("doomed.txt")).ok);
    const ItemIdList trash = ItemIdList().child(ItemKind::Trash, {});
    const ItemIdList trashed = trash.child(ItemKind::FileSystem, "doomed.txt");
    ASSERT_EQ(shell::Namespace::fileSystemPath(trashed), shell::Trash::homeTrashPath() + "/files/doomed.txt");
    FileClipboard::put({tree.path("file.txt")}, false);

    using C = ShellCommand;
    const std::map<C, bool> expected = {
        {C::Open, true},   {C::Cut, false},       {C::Copy, true},       {C::Paste, false},     {C::MoveToTrash, false},
        {C::Rename, false}, {C::NewFolder, false}, {C::CopyPath, true}, {C::Properties, true},
    };
    EXPECT_EQ(enabledCommands(trashed), expected);
    EXPECT_FALSE(shell::FileOperations::rename(trashed, "other.txt").ok);
    EXPECT_FALSE(shell::FileOperations::moveToTrash(trashed).ok);
    EXPECT_FALSE(shell::FileOperations::createFolder(trash).ok);
    EXPECT_FALSE(shell::FileOperations::paste({tree.path("file.txt")}, trash, shell::PasteMode::Copy).ok);
    EXPECT_EQ(readFile(shell::Trash::homeTrashPath() + "/files/doomed.txt"), "d");
    std::filesystem::remove_all(shell::Trash::homeTrashPath());
}

TEST_F(ShellContextMenuFixture, PropertiesOpenAtOnceAndFillInWhenTheDiskAnswers)
{
    // The read is held as a hung disk holds it; the window opens and answers meanwhile.
    tree.mkdir("folder/inner");
    tree.write("folder/a.txt", "a");
    auto gate = std::make_shared<std::atomic<bool>>(false);
    auto reads = std::make_shared<std::atomic<int>>(0);
    framework::qt::PropertiesDialog::setBeforeReadHookForTests([gate, reads] {
        ++*reads;
        for (int i = 0; i < 3000 && !*gate; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    run(ShellCommand::Properties, item("folder"));
    run(ShellCommand::Properties, item("folder"));
    framework::qt::PropertiesDialog::setBeforeReadHookForTests(nullptr);
    auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 2);
    auto *shown = dialogs[0];
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->field("name"), "folder");
    EXPECT_EQ(shown->field("status"), QStringLiteral("Reading\u2026"));
    EXPECT_EQ(shown->field("size"), "");
    EXPECT_EQ(shown->field("owner"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *reads == 2; }, 30000));
    bool answered = false;
    QTimer::singleShot(0, shown, [&] { answered = true; });
    QTest::qWait(20);
    EXPECT_TRUE(answered);

    delete dialogs[1]; // closed before the disk answers: its answer finds nobody
    *gate = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->filled(); }, 30000));
    QTest::qWait(20);
    EXPECT_EQ(shown->field("status"), "");
    EXPECT_EQ(shown->field("size"), "2 items");
    EXPECT_FALSE(shown->field("owner").isEmpty());
    EXPECT_EQ(shown->field("location"), QString::fromStdString(tree.root()));
    EXPECT_EQ(pane.findChildren<framework::qt::PropertiesDialog *>().size(), 1);
    delete shown;
}
