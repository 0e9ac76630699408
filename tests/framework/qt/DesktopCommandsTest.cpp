// The desktop's part of the panes' commands on Linux (clipboard, paste, properties), and the
// context menu as the Qt backend shows it: the entries it is given, enabled as the disk's answer
// comes while it is up, and the chosen one carried out by the panes' rule.
#include "framework/PaneCommands.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TPanel.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/ControlWidgets.h"
#include "framework/qt/DesktopCommands.h"
#include "framework/qt/ShellProperties.h"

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
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>

using shell::CommandRole;
using shell::FileClipboard;
using shell::ItemIdList;
using shell::ItemKind;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

// Carries out the panes' commands on a temporary tree and checks what they leave on the disk, on
// the clipboard, in property dialogs and in error boxes. The base fixture hands a command to the
// desktop and then waits until no paste is running for the pane. Tests of a slow disk block the
// worker on a shared gate, check that the window still answers, and then open the gate. The menu
// fixture adds a real form and a host that records calls; its work on the menu is queued before
// the menu is shown, because showing it returns only once it is closed.
bool exists(const std::string &path)
{
    struct stat st;
    // lstat looks at a link itself, so a link whose target is gone still counts as there. A
    // failure of any kind counts as not there.
    return ::lstat(path.c_str(), &st) == 0;
}

// A pane stand-in that records what the commands ask of it, and the error boxes shown.
class DesktopCommandsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.write("file.txt", "text");
        tree.mkdir("folder");
        pane.show();
        // The clipboard belongs to the whole process, so it is emptied before and after each test;
        // otherwise files put there by one test could be pasted by the next.
        FileClipboard::clear();
    }
    void TearDown() override { FileClipboard::clear(); }
    std::vector<std::string> errors() const { return recorder.texts(); }

    ItemIdList item(const std::string &relative) const
    {
        const auto id = shell::Namespace::parsePath(tree.path(relative));
        // A value-returning function cannot use ASSERT, so a path that does not parse is recorded
        // as a failure and the test goes on with an empty list.
        EXPECT_TRUE(id) << relative;
        return id ? *id : ItemIdList();
    }
    void run(CommandRole command, const ItemIdList &target)
    {
        // Expects that the desktop takes the command. One that it refuses returns false and has to
        // be called directly, as the trash is below.
        EXPECT_TRUE(framework::qt::carryOutOnDesktop(command, {target}, &pane, [this] { ++refreshes; }));
        // A paste goes on beside the window: its end is what these tests look at.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !framework::qt::BackgroundPaste::running(&pane); }, 30000));
    }

    TempTree tree;
    QWidget pane;
    int refreshes = 0;
    frameworktest::ErrorBoxRecorder recorder;
};

} // namespace

TEST_F(DesktopCommandsFixture, CopyOrCutThenPasteIntoAFolder)
{
    run(CommandRole::Copy, item("file.txt"));
    run(CommandRole::Paste, item("folder"));
    EXPECT_EQ(readFile(tree.path("folder/file.txt")), "text");
    EXPECT_EQ(readFile(tree.path("file.txt")), "text");
    EXPECT_TRUE(FileClipboard::holdsFiles()); // a copy can be pasted again
    run(CommandRole::Paste, item("folder"));
    // "file.txt" is taken by the first paste, so the second gets a name of its own instead of
    // overwriting it.
    EXPECT_EQ(readFile(tree.path("folder/file (copy).txt")), "text");
    // Three commands but two refreshes: the Copy changes nothing in a folder and asks for none.
    EXPECT_EQ(refreshes, 2);

    run(CommandRole::Cut, item("file.txt"));
    run(CommandRole::Paste, item("folder"));
    EXPECT_FALSE(exists(tree.path("file.txt")));
    // Both "file.txt" and "file (copy).txt" exist by now, so the moved file gets the next free
    // number.
    EXPECT_EQ(readFile(tree.path("folder/file (copy 2).txt")), "text");
    EXPECT_FALSE(FileClipboard::holdsFiles()); // moved items are gone from where it pointed
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(DesktopCommandsFixture, CopyPathPutsThePathsAsText)
{
    run(CommandRole::CopyPath, item("folder"));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain").toStdString(), tree.path("folder"));
    // The path is there as plain text only, so a Paste would find no files to put anywhere.
    EXPECT_FALSE(FileClipboard::holdsFiles());
    EXPECT_FALSE(framework::qt::carryOutOnDesktop(CommandRole::MoveToTrash, {item("file.txt")}, &pane, {}))
        << "the trash is the file system's";
    // A refused command must have done nothing, so the file is still in its place.
    EXPECT_TRUE(exists(tree.path("file.txt")));
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(DesktopCommandsFixture, FailuresGoToTheErrorBox)
{
    // The clipboard still names a file that has gone since.
    FileClipboard::put({tree.path("gone.txt")}, false);
    run(CommandRole::Paste, item("folder"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("gone.txt"), std::string::npos) << errors()[0];
    // A paste that failed still asks for a refresh.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DesktopCommandsFixture, APasteAsksWhereItGoesOffTheWindowAndGoesOnWhenTheDiskAnswers)
{
    // Whether the target takes new items is held as a hung disk holds it.
    auto gate = std::make_shared<std::atomic<bool>>(false);
    // The counter and the gate are shared pointers held by the hook too, so a worker still running
    // after the test has ended does not touch dead locals. They are atomic because the worker and
    // the window's thread both use them.
    auto asked = std::make_shared<std::atomic<int>>(0);
    framework::qt::setBeforePasteTargetCheckHookForTests([gate, asked] {
        ++*asked;
        // The wait is bounded: 3000 rounds of 10 ms make 30 seconds, after which a worker goes on
        // even if the test failed before opening the gate.
        for (int i = 0; i < 3000 && !*gate; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    FileClipboard::put({tree.path("file.txt")}, false);
    // A window of its own on the heap, since it has to be deleted while its paste is still
    // waiting.
    auto *gone = new QWidget;
    gone->show();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(framework::qt::carryOutOnDesktop(CommandRole::Paste, {item("folder")}, &pane, [this] { ++refreshes; }));
    // The target is a file, which takes no new items; this call is the source of the one error
    // expected below.
    EXPECT_TRUE(framework::qt::carryOutOnDesktop(CommandRole::Paste, {item("file.txt")}, &pane, {}));
    EXPECT_TRUE(framework::qt::carryOutOnDesktop(CommandRole::Paste, {item("folder")}, gone, {}));
    // The gate is still closed here, so a call that waited for the disk's answer would take up to
    // 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000))
        << "each key waits a moment for the disk at most";
    framework::qt::setBeforePasteTargetCheckHookForTests(nullptr);
    // All three checks are now inside the hook, so whatever follows happens with the disk held for
    // each of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *asked == 3; }, 30000));
    bool answered = false;
    // A timer of zero fires only when the event loop runs, so its flag shows that the window's
    // thread is not blocked.
    QTimer::singleShot(0, &pane, [&] { answered = true; });
    QTest::qWait(20);
    EXPECT_TRUE(answered) << "the window answers while the disk does not";
    EXPECT_FALSE(exists(tree.path("folder/file.txt")));
    EXPECT_TRUE(errors().empty());

    delete gone; // closed before the disk answers: its paste never starts
    *gate = true;
    // The first paste ends with the refresh and the second with the error box; waiting for both
    // makes the order in which the workers finish irrelevant.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes == 1 && errors().size() == 1; }, 30000));
    // Leaves time for a third paste that should not happen to show up on the disk.
    QTest::qWait(50);
    EXPECT_EQ(readFile(tree.path("folder/file.txt")), "text");
    // Had it run as well, it would have found "file.txt" taken, or been first and left this name
    // to the other.
    EXPECT_FALSE(exists(tree.path("folder/file (copy).txt"))) << "the pane that went pasted nothing";
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Cannot paste into \"file.txt\": new items cannot be put there"), std::string::npos)
        << errors()[0];
}

TEST_F(DesktopCommandsFixture, PropertiesShowWhatTheItemIs)
{
    tree.write("notes.txt", "12345");
    // Octal 0640 is read and write for the owner, read for the group and nothing for others, which
    // the dialog is to show as "-rw-r-----".
    tree.chmod("notes.txt", 0640);
    tree.symlink("notes.txt", "link");
    run(CommandRole::Properties, item("notes.txt"));
    run(CommandRole::Properties, item("link"));
    // The Computer item has no file behind it, so it covers the dialog for something without a
    // size.
    run(CommandRole::Properties, ItemIdList().child(ItemKind::Computer, {}));
    // The dialogs are children of the pane and are expected in the order they were opened; the
    // indexes below rely on it.
    const auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 3);
    for (const auto *dialog : dialogs) {
        EXPECT_TRUE(dialog->isVisible() && !dialog->isModal());
        // The details are read in the background, so the fields are compared only after the dialog
        // reports itself filled.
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

    // The target is shown as it is stored in the link, not as a full path.
    EXPECT_EQ(dialogs[1]->field("linkTarget"), "notes.txt");
    EXPECT_TRUE(dialogs[1]->field("kind").contains("inode/symlink"));
    EXPECT_EQ(dialogs[2]->field("kind"), "Virtual folder");
    EXPECT_EQ(dialogs[2]->field("size"), "");
    qDeleteAll(dialogs);
}

TEST_F(DesktopCommandsFixture, PropertiesOfALongOrDisguisedNameFitAndShowWhatItIs)
{
    // 251 letters and the four characters of ".txt" make 255.
    const std::string longName = std::string(251, 'n') + ".txt"; // the longest a name may be
    tree.write(longName, "x");
    tree.mkdir("in\u202Eside");
    // U+202E turns the direction of the text after it, so on screen "fdp.exe" would read "exe.pdf"
    // and the program would look like a document.
    tree.write("in\u202Eside/invoice\u202Efdp.exe", "x");
    run(CommandRole::Properties, item(longName));
    run(CommandRole::Properties, item("in\u202Eside/invoice\u202Efdp.exe"));
    const auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 2);
    for (const auto *dialog : dialogs)
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->filled(); }, 30000));

    // Wrapped on screen, whole in the text; neither too wide nor, from wrapping, too tall.
    const QSize screen = dialogs[0]->screen()->availableGeometry().size();
    EXPECT_EQ(dialogs[0]->field("name"), QString::fromStdString(longName));
    EXPECT_LE(dialogs[0]->frameGeometry().width(), screen.width());
    EXPECT_LE(dialogs[0]->frameGeometry().height(), screen.height() / 2);

    // The character is spelled out as its code, so the rest of the name keeps its real order. The
    // folder in the location gets the same treatment.
    EXPECT_EQ(dialogs[1]->field("name"), QStringLiteral("invoice<U+202E>fdp.exe"));
    EXPECT_EQ(dialogs[1]->field("location"), QString::fromStdString(tree.root()) + QStringLiteral("/in<U+202E>side"));
    qDeleteAll(dialogs);
}

TEST_F(DesktopCommandsFixture, PropertiesOpenAtOnceAndFillInWhenTheDiskAnswers)
{
    // The read is held as a hung disk holds it; the window opens and answers meanwhile.
    tree.mkdir("folder/inner");
    tree.write("folder/a.txt", "a");
    auto gate = std::make_shared<std::atomic<bool>>(false);
    auto reads = std::make_shared<std::atomic<int>>(0);
    // Called for each read before the disk is looked at; it counts the read and holds it until the
    // gate opens.
    framework::qt::PropertiesDialog::setBeforeReadHookForTests([gate, reads] {
        ++*reads;
        for (int i = 0; i < 3000 && !*gate; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Returns although the read is held, because run waits for pastes only.
    run(CommandRole::Properties, item("folder"));
    run(CommandRole::Properties, item("folder"));
    framework::qt::PropertiesDialog::setBeforeReadHookForTests(nullptr);
    auto dialogs = pane.findChildren<framework::qt::PropertiesDialog *>();
    ASSERT_EQ(dialogs.size(), 2);
    auto *shown = dialogs[0];
    EXPECT_TRUE(shown->isVisible());
    // The name is known from the item itself, while size and owner have to wait for the disk.
    EXPECT_EQ(shown->field("name"), "folder");
    EXPECT_EQ(shown->field("status"), QStringLiteral("Reading\u2026"));
    EXPECT_EQ(shown->field("size"), "");
    EXPECT_EQ(shown->field("owner"), "");
    // Both reads are held at the same time, so one dialog does not have to wait for the other's
    // answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *reads == 2; }, 30000));
    bool answered = false;
    QTimer::singleShot(0, shown, [&] { answered = true; });
    QTest::qWait(20);
    EXPECT_TRUE(answered);

    delete dialogs[1]; // closed before the disk answers: its answer finds nobody
    *gate = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->filled(); }, 30000));
    // Gives the deleted dialog's answer time to arrive, so that harm done by it would show within
    // this test.
    QTest::qWait(20);
    EXPECT_EQ(shown->field("status"), "");
    // The two items are "inner" and "a.txt".
    EXPECT_EQ(shown->field("size"), "2 items");
    EXPECT_FALSE(shown->field("owner").isEmpty());
    EXPECT_EQ(shown->field("location"), QString::fromStdString(tree.root()));
    EXPECT_EQ(pane.findChildren<framework::qt::PropertiesDialog *>().size(), 1);
    delete shown;
}

// The menu as the window shows it, on a pane of a real form.
class CommandMenuFixture : public DesktopCommandsFixture
{
protected:
    CommandMenuFixture()
    {
        panel = new framework::TPanel(&form);
        form.Show();
        // The host's callbacks only count or record, so a test can tell which of them a menu entry
        // led to.
        host.startRename = [this] { ++renames; };
        host.refresh = [this] { ++refreshes; };
        host.openFolder = [this](const ItemIdList &folder) { opened.push_back(folder); };
    }
    // A runner set by a test may refer to that test's locals, so it is taken out before the next
    // test starts.
    ~CommandMenuFixture() override { framework::PaneMenu::setQuestionRunner(nullptr); }

    // Runs with the menu that is up, once it is.
    static void whenTheMenuIsUp(std::function<void(QMenu &)> work)
    {
        // The timer fires inside the event loop that the open menu runs, so this must be called
        // before showMenu; after it, the menu would already be gone.
        QTimer::singleShot(0, [work = std::move(work)] {
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, 5000));
            work(*qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        });
    }
    static QAction *action(QMenu &menu, const char *text)
    {
        // The text is compared with its "&" marks, so callers have to write the shortcut letter as
        // the menu defines it.
        for (QAction *candidate : menu.actions()) {
            if (candidate->text() == QLatin1String(text))
                return candidate;
        }
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }
    static void choose(QMenu &menu, QAction *chosen)
    {
        // Highlights the entry and presses Return, which takes the same way through the menu as a
        // user at the keyboard.
        menu.setActiveAction(chosen);
        QTest::keyClick(&menu, Qt::Key_Return);
    }
    void showMenu(const ItemIdList &target, bool isFolder)
    {
        framework::showPaneMenu(*panel, framework::PaneCommandTarget{{target}, isFolder}, host,
                                framework::TPoint{20, 20});
    }

    framework::TForm form;
    framework::TPanel *panel = nullptr;
    framework::PaneCommandHost host;
    int renames = 0;
    std::vector<ItemIdList> opened;
};

TEST_F(CommandMenuFixture, TheChosenEntryIsCarriedOutAndEscapeChoosesNothing)
{
    whenTheMenuIsUp([](QMenu &menu) {
        QStringList texts;
        // Separators become "|", so one comparison covers the entries, their order and their
        // groups.
        for (const QAction *entry : menu.actions())
            texts << (entry->isSeparator() ? QStringLiteral("|") : entry->text());
        EXPECT_EQ(texts.join(' ').toStdString(),
                  "&Open | Cu&t &Copy &Paste | Mo&ve to Trash Rena&me | New &Folder Copy P&ath | P&roperties");
        choose(menu, action(menu, "Rena&me"));
    });
    showMenu(item("file.txt"), false);
    EXPECT_EQ(renames, 1);

    // Opening a folder is the pane's own matter and goes to the host's openFolder, which records
    // it.
    whenTheMenuIsUp([](QMenu &menu) { choose(menu, action(menu, "&Open")); });
    showMenu(item("folder"), true);
    ASSERT_EQ(opened.size(), 1u) << "a folder opens in the pane";
    EXPECT_EQ(opened[0], item("folder"));

    whenTheMenuIsUp([](QMenu &menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    showMenu(item("file.txt"), false);
    // Still 1 from the first menu: Escape added nothing.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(CommandMenuFixture, EntriesThatWaitForTheDiskEnableWhileTheMenuIsUp)
{
    // The disk's question held until the menu is up: the menu must not wait for it.
    std::function<void()> held;
    // Keeps the question instead of running it, so the test decides when the disk answers.
    framework::PaneMenu::setQuestionRunner([&held](std::function<void()> question) { held = std::move(question); });
    // With a file on the clipboard, only the answer about the folder is still missing for Paste.
    FileClipboard::put({tree.path("file.txt")}, false);
    whenTheMenuIsUp([&](QMenu &menu) {
        QAction *newFolder = action(menu, "New &Folder");
        QAction *paste = action(menu, "&Paste");
        // Stops here if no question was asked, since calling an empty std::function throws. It
        // also shows that the question was put before the menu came up.
        ASSERT_TRUE(newFolder && paste && held);
        EXPECT_FALSE(newFolder->isEnabled());
        EXPECT_FALSE(paste->isEnabled());
        EXPECT_TRUE(action(menu, "Rena&me")->isEnabled()) << "known without the disk";
        held(); // the worker answers
        // The answer may reach the entries only through the event loop, so they are waited for and
        // not checked at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return newFolder->isEnabled() && paste->isEnabled(); }, 5000));
        // Chosen only after it is enabled, since a disabled entry is not triggered.
        choose(menu, newFolder);
    });
    showMenu(item("folder"), true);
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("folder/New Folder")));
    EXPECT_EQ(refreshes, 1);
}
