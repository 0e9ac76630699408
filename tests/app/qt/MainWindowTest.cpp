// The main window as a user meets it: layout, start state, choices and the path box rule.
#include "app/Unit1.h"

#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"

#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

using MainWindow = MainWindowFixture;

TEST_F(MainWindow, ControlsSitWhereTheLayoutPutsThemAtTheDesignedSize)
{
    form->resize(860, 446);
    // Panel2 is hidden at start on this system (the first entry has no folder); show it to
    // check its inside.
    form->Panel2->setVisible(true);
    QCoreApplication::processEvents();

    const struct {
        QWidget *control;
        QRect expected;
    } cases[] = {
        {form->Panel1, {0, 0, 860, 49}},
        {form->ComboBox1, {0, 4, 225, 21}},
        {form->Edit1, {224, 4, 631, 21}},
        {form->Panel2, {0, 49, 860, 347}},
        {form->Panel3, {1, 1, 352, 345}},
        {form->ShellTreeView1, {1, 1, 350, 343}},
        {form->Splitter1, {353, 1, 3, 345}},
        {form->ShellListView1, {356, 1, 503, 345}},
        {form->Panel5, {0, 396, 860, 50}},
        {form->Image2, {0, 0, 105, 33}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.control->geometry(), c.expected) << c.control->objectName().toStdString();
    EXPECT_EQ(form->Label1->pos(), QPoint(0, 28));
    EXPECT_EQ(form->Label4->pos(), QPoint(0, 32));
    EXPECT_EQ(form->Label5->pos(), QPoint(120, 8));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vireldo"));
}

TEST_F(MainWindow, OpensOnTheFirstEntryWithItsNumber)
{
    EXPECT_EQ(form->ComboBox1->itemCount(), 44);
    EXPECT_EQ(form->ComboBox1->itemIndex(), 0);
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("CSIDL_ADMINTOOLS"));
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("$30 / 48"));
    // There is no administrative tools folder on this system.
    EXPECT_EQ(form->Edit1->text8(), "");
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindow, SelectorListsTheCatalogueSortedWithEachNumberBesideItsName)
{
    const struct {
        int index;
        const char *name;
        int number;
    } cases[] = {
        {0, "CSIDL_ADMINTOOLS", 48},      {16, "CSIDL_DESKTOP", 0},          {17, "CSIDL_DESKTOPDIRECTORY", 16},
        {22, "CSIDL_INTERNET", 1},        {23, "CSIDL_INTERNET_CACHE", 32},  {34, "CSIDL_PROGRAM_FILES", 38},
        {35, "CSIDL_PROGRAMS", 2},        {40, "CSIDL_SYSTEM", 37},          {41, "CSIDL_SYSTEMX86", 41},
        {43, "CSIDL_WINDOWS", 36},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(form->ComboBox1->itemText(c.index).toStdString(), c.name);
        EXPECT_EQ(form->ComboBox1->itemObject(c.index), c.number) << c.name;
    }
}

TEST_F(MainWindow, ChoicesShowThePathWithASeparatorOrHideTheBrowsingArea)
{
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directories(home + "/.local/share");

    const struct {
        const char *name;
        std::string path; // empty: no folder
        const char *label;
    } cases[] = {
        {"CSIDL_PROFILE", home + "/", "$28 / 40"},
        {"CSIDL_BITBUCKET", "", "$0A / 10"},
        {"CSIDL_APPDATA", home + "/.config/", "$1A / 26"},
        {"CSIDL_WINDOWS", "", "$24 / 36"},
        {"CSIDL_LOCAL_APPDATA", home + "/.local/share/", "$1C / 28"},
        {"CSIDL_DRIVES", "", "$11 / 17"},
    };
    for (const auto &c : cases) {
        choose(c.name);
        EXPECT_EQ(form->Edit1->text8(), c.path) << c.name;
        EXPECT_EQ(form->Panel2->isHidden(), c.path.empty()) << c.name;
        EXPECT_EQ(form->Label1->caption().toStdString(), c.label) << c.name;
        if (!c.path.empty()) {
            EXPECT_EQ(form->folderPath(), c.path) << c.name;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindow, AFailedChoiceKeepsTheLastPathInMemoryButShowsNone)
{
    choose("CSIDL_PROFILE");
    const std::string profile = form->folderPath();
    choose("CSIDL_PRINTERS");
    EXPECT_EQ(form->Edit1->text8(), "");
    EXPECT_EQ(form->folderPath(), profile);
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("$04 / 4"));
}

TEST_F(MainWindow, NoCurrentEntryShowsTheListIndexErrorAndChangesNothing)
{
    choose("CSIDL_PROFILE");
    const std::string path = form->Edit1->text8();
    form->ComboBox1->setItemIndex(-1);
    framework::fire(form->ComboBox1->OnChange, form->ComboBox1);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("Listenindex überschreitet das Maximum (-1)"));
    EXPECT_EQ(form->Edit1->text8(), path);
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("$28 / 40"));
}

TEST_F(MainWindow, PathBoxEndsFiveShortOfTheTopBarAndVanishesWhenTooNarrow)
{
    const struct {
        int width;
        int editWidth;
    } cases[] = {{860, 631}, {1200, 971}, {400, 171}, {230, 1}, {229, 0}, {150, 0}, {700, 471}};
    for (const auto &c : cases) {
        form->resize(c.width, 446);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Panel1->width(), c.width);
        EXPECT_EQ(form->Edit1->width(), c.editWidth) << "window width " << c.width;
        EXPECT_EQ(form->Edit1->x(), 224);
    }
}

TEST_F(MainWindow, ResizingStretchesBarsAndListButKeepsTreeWidthAndFooterControls)
{
    form->Panel2->setVisible(true);
    form->resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 49, 1000, 501));
    EXPECT_EQ(form->Panel3->width(), 352);
    EXPECT_EQ(form->ShellListView1->geometry(), QRect(356, 1, 643, 499));
    EXPECT_EQ(form->Panel5->geometry(), QRect(0, 550, 1000, 50));
    EXPECT_EQ(form->Image2->geometry(), QRect(0, 0, 105, 33));
    EXPECT_EQ(form->ComboBox1->geometry(), QRect(0, 4, 225, 21));
}

TEST_F(MainWindow, ScrollsVerticallyOnlyWhenLowerThanTopBarAndFooter)
{
    auto *scroll = form->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    form->resize(860, 98);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    form->resize(860, 99);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

TEST_F(MainWindow, TabCyclesSelectorPathBoxListTree)
{
    choose("CSIDL_PROFILE"); // shows the browsing area
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ComboBox1->setFocus();
    QCoreApplication::processEvents();

    const QWidget *expected[] = {form->Edit1, form->ShellListView1, form->ShellTreeView1, form->ComboBox1};
    for (const QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    choose("CSIDL_PRINTERS"); // hides it: only the selector and the path box remain
    form->ComboBox1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ComboBox1);
}

TEST_F(MainWindow, EveryControlHasAnAccessibleName)
{
    const struct {
        QWidget *control;
        const char *name;
    } cases[] = {
        {form->ComboBox1, "Folder identifier"},
        {form->Edit1, "Folder path"},
        {form->ShellTreeView1, "Folder tree"},
        {form->ShellListView1, "Folder contents"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.control->accessibleName().toStdString(), c.name);
    EXPECT_FALSE(form->Image2->accessibleName().isEmpty());
    EXPECT_FALSE(form->Label5->accessibleName().isEmpty());
    EXPECT_FALSE(form->Label1->accessibleName().isEmpty());
}

} // namespace
