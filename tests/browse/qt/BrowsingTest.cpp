// The path box drives the panes: choices, clicks into the path box, and list changes keeping
// the tree's selected node on its first visible line.
#include "app/Unit1.h"

#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/qt/ControlWidgets.h"
#include "shell/Namespace.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

class Browsing : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        home = qEnvironmentVariable("HOME").toStdString();
        fs::create_directories(home + "/.config");
        fs::create_directories(home + "/.local/share/applications");
        fs::create_directories(home + "/Documents");
        fs::create_directories(home + "/Music");
        // Enough sibling folders that the tree can scroll.
        for (int i = 0; i < 60; ++i)
            fs::create_directories(home + "/Music/album" + std::to_string(i));

        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        std::error_code ec;
        fs::remove_all(home + "/Documents", ec);
        fs::remove_all(home + "/Music", ec);
    }

    void clickPathBox() { QTest::mouseClick(framework::qt::widgetOf(form->Edit1), Qt::LeftButton, {}, QPoint(10, 10)); }
    QTreeView *treeView() const { return framework::qt::treeViewOf(form->ShellTreeView1); }

    // What the user does by selecting another folder in the tree and the list.
    void browseTo(const std::string &path)
    {
        const auto id = shell::Namespace::parsePath(path);
        ASSERT_TRUE(id.has_value()) << path;
        form->ShellListView1->setFolder(*id);
        form->ShellTreeView1->followList(*id);
        QCoreApplication::processEvents();
    }

    bool treeShows(const std::string &path) const
    {
        const auto id = shell::Namespace::parsePath(path);
        return id && form->ShellTreeView1->Selected() &&
               shell::Namespace::sameObject(form->ShellTreeView1->selectedFolder(), *id);
    }
    bool listShows(const std::string &path) const
    {
        const auto id = shell::Namespace::parsePath(path);
        return id && shell::Namespace::sameObject(form->ShellListView1->folder(), *id);
    }
    // The selected node is the first visible line, or as near to it as scrolling reaches.
    bool selectedNodeOnTop() const
    {
        const QModelIndex selected = framework::qt::treeIndexOf(form->ShellTreeView1, form->ShellTreeView1->Selected());
        if (!selected.isValid())
            return false;
        const QScrollBar *bar = treeView()->verticalScrollBar();
        return treeView()->visualRect(selected).top() == 0 || bar->value() == bar->maximum();
    }

    std::string home;
};

TEST_F(Browsing, StartsOnTheDesktopWhenTheFirstEntryHasNoFolder)
{
    EXPECT_NE(form->ShellTreeView1->Selected(), nullptr);
    EXPECT_TRUE(form->ShellTreeView1->selectedFolder().isDesktop());
    EXPECT_TRUE(form->ShellListView1->folder().isDesktop());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Browsing, AChoiceMovesTreeAndListAndPutsTheNodeOnTop)
{
    const struct {
        const char *entry;
        std::string folder;
    } cases[] = {
        {"CSIDL_PROFILE", home},
        {"CSIDL_APPDATA", home + "/.config"}, // a hidden folder
        {"CSIDL_PERSONAL", home + "/Documents"},
        {"CSIDL_MYMUSIC", home + "/Music"},
    };
    for (const auto &c : cases) {
        choose(c.entry);
        EXPECT_TRUE(treeShows(c.folder)) << c.entry;
        EXPECT_TRUE(listShows(c.folder)) << c.entry;
        EXPECT_TRUE(selectedNodeOnTop()) << c.entry;
    }
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(Browsing, ANameThatIsNotUtf8ReadsTheSameInThePathBoxAndThePanesAndTheBoxReachesItsBytes)
{
    const std::string raw = home + "/Dok\xFCmente"; // a Latin-1 byte: not UTF-8
    const std::string file = raw + "/Br\xFC" "cke.txt";
    fs::create_directories(raw);
    std::ofstream(file).put('\n');
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dok\xFCmente\"\n";

    choose("CSIDL_PERSONAL");
    EXPECT_EQ(form->Edit1->Text(), raw + "/");
    EXPECT_TRUE(treeShows(raw));
    EXPECT_TRUE(listShows(raw));
    const QString inTheBox = framework::qt::lineEditOf(form->Edit1)->text();
    const QString inTheTree = treeView()->currentIndex().data().toString();
    EXPECT_EQ(inTheTree, QString::fromUtf8("Dok\u00FCmente"));
    EXPECT_EQ(inTheBox, QString::fromStdString(home) + "/" + inTheTree + "/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ShellListView1->rows().rowCount() == 1; }, 5000));
    EXPECT_EQ(form->ShellListView1->rows().displayName(0), "Br\u00FC" "cke.txt");

    fs::remove(home + "/.config/user-dirs.dirs");
    fs::remove_all(raw);
}

TEST_F(Browsing, AClickIntoThePathBoxBringsBothPanesBack)
{
    choose("CSIDL_PROFILE");
    browseTo(home + "/Music/album7");
    ASSERT_TRUE(treeShows(home + "/Music/album7"));

    clickPathBox();
    EXPECT_TRUE(treeShows(home));
    EXPECT_TRUE(listShows(home));
    EXPECT_TRUE(selectedNodeOnTop());
}

TEST_F(Browsing, TheSamePathAgainDoesNotNavigateUntilAClick)
{
    // Both resolve to the same applications folder.
    choose("CSIDL_PROGRAMS");
    const std::string folder = home + "/.local/share/applications";
    ASSERT_TRUE(treeShows(folder));
    browseTo(home + "/Music");

    choose("CSIDL_STARTMENU");
    EXPECT_EQ(form->Label1->Caption(), "$0B / 11");
    EXPECT_TRUE(treeShows(home + "/Music"));
    EXPECT_TRUE(listShows(home + "/Music"));

    clickPathBox();
    EXPECT_TRUE(treeShows(folder));
    EXPECT_TRUE(listShows(folder));
}

TEST_F(Browsing, AnEntryWithoutPathLeavesThePanesAndTheNextOneNavigatesWhileHidden)
{
    choose("CSIDL_PROFILE");
    choose("CSIDL_BITBUCKET");
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->Panel2->Visible());
    EXPECT_TRUE(treeShows(home));

    clickPathBox(); // an empty path box does nothing
    EXPECT_TRUE(treeShows(home));

    choose("CSIDL_MYMUSIC");
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_TRUE(treeShows(home + "/Music"));
    EXPECT_TRUE(listShows(home + "/Music"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Browsing, AClickWhileTheTreeIsThereOnlyScrollsTheNode)
{
    choose("CSIDL_MYMUSIC");
    treeView()->verticalScrollBar()->setValue(treeView()->verticalScrollBar()->maximum());
    clickPathBox();
    EXPECT_TRUE(treeShows(home + "/Music"));
    EXPECT_TRUE(selectedNodeOnTop());
}

TEST_F(Browsing, AFolderDeletedMeanwhileShowsThePathInTheErrorBox)
{
    choose("CSIDL_PERSONAL");
    fs::remove_all(home + "/Documents");

    clickPathBox();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), "Fehler beim Festlegen des Pfades: \"" + home + "/Documents/\"");
    // The choice itself still completes: the value label and the browsing area stay.
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_EQ(form->Label1->Caption(), "$05 / 5");
}

TEST_F(Browsing, ASelectionChangeInTheListBringsTheTreeNodeBackOnTop)
{
    choose("CSIDL_MYMUSIC");
    QTreeView *tree = treeView();
    // Sixty albums: now the tree can scroll.
    tree->expand(framework::qt::treeIndexOf(form->ShellTreeView1, form->ShellTreeView1->Selected()));
    QCoreApplication::processEvents();
    tree->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(selectedNodeOnTop());

    QTableView *list = framework::qt::listViewOf(form->ShellListView1);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(selectedNodeOnTop());
}

} // namespace
