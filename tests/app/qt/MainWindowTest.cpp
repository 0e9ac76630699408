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
#include "framework/qt/QtWidgets.h"
#include "shared/LayoutCases.h"

#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <memory>

using framework::qt::widgetOf;
using frameworktest::toQRect;
using namespace sharedcases;

namespace {

using MainWindow = MainWindowFixture;

// The control of the window with that name.
framework::TControl *controlNamed(const framework::TWinControl &parent, const std::string &name)
{
    for (framework::TControl *child : parent.Controls()) {
        if (child->Name() == name)
            return child;
        if (const auto *container = dynamic_cast<const framework::TWinControl *>(child)) {
            if (framework::TControl *found = controlNamed(*container, name))
                return found;
        }
    }
    return nullptr;
}

TEST_F(MainWindow, ControlsSitWhereTheLayoutPutsThemAtTheDesignedSize)
{
    window()->resize(kDesignedClientSize.Width, kDesignedClientSize.Height);
    // Panel2 is hidden at start on this system (the first entry has no folder); show it to
    // check its inside.
    form->Panel2->setVisible(true);
    QCoreApplication::processEvents();

    for (const PlacedCase &c : kMainWindowAtDesignedSize) {
        const framework::TControl *control = controlNamed(*form, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->BoundsRect(), c.bounds) << c.name;
        EXPECT_EQ(widgetOf(control)->geometry(), toQRect(c.bounds)) << c.name;
    }
    for (const LabelPlaceCase &c : kMainWindowLabels) {
        const framework::TControl *control = controlNamed(*form, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(widgetOf(control)->pos(), QPoint(c.at.X, c.at.Y)) << c.name;
    }
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Vireldo"));
}

TEST_F(MainWindow, OpensOnTheFirstEntryWithItsNumber)
{
    EXPECT_EQ(form->ComboBox1->itemCount(), 44);
    EXPECT_EQ(form->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox1->Text(), "CSIDL_ADMINTOOLS");
    EXPECT_EQ(framework::qt::comboBoxOf(form->ComboBox1)->currentText(), QStringLiteral("CSIDL_ADMINTOOLS"));
    EXPECT_EQ(form->Label1->Caption(), "$30 / 48");
    // There is no administrative tools folder on this system.
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->Panel2->Visible());
    EXPECT_TRUE(widgetOf(form->Panel2)->isHidden());
    EXPECT_TRUE(errors().empty());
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
    const QComboBox *shown = framework::qt::comboBoxOf(form->ComboBox1);
    for (const auto &c : cases) {
        EXPECT_EQ(form->ComboBox1->itemText(c.index), c.name);
        EXPECT_EQ(shown->itemText(c.index).toStdString(), c.name);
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
        EXPECT_EQ(form->Edit1->Text(), c.path) << c.name;
        EXPECT_EQ(framework::qt::lineEditOf(form->Edit1)->text().toStdString(), c.path) << c.name;
        EXPECT_EQ(!form->Panel2->Visible(), c.path.empty()) << c.name;
        EXPECT_EQ(widgetOf(form->Panel2)->isHidden(), c.path.empty()) << c.name;
        EXPECT_EQ(form->Label1->Caption(), c.label) << c.name;
        if (!c.path.empty()) {
            EXPECT_EQ(form->folderPath(), c.path) << c.name;
        }
    }
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? std::string() : errors().front());
}

TEST_F(MainWindow, AFailedChoiceKeepsTheLastPathInMemoryButShowsNone)
{
    choose("CSIDL_PROFILE");
    const std::string profile = form->folderPath();
    choose("CSIDL_PRINTERS");
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_EQ(form->folderPath(), profile);
    EXPECT_EQ(form->Label1->Caption(), "$04 / 4");
}

TEST_F(MainWindow, NoCurrentEntryShowsTheListIndexErrorAndChangesNothing)
{
    choose("CSIDL_PROFILE");
    const std::string path = form->Edit1->Text();
    form->ComboBox1->setItemIndex(-1);
    framework::fire(form->ComboBox1->OnChange, form->ComboBox1);

    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)");
    EXPECT_EQ(form->Edit1->Text(), path);
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_EQ(form->Label1->Caption(), "$28 / 40");
}

TEST_F(MainWindow, PathBoxEndsFiveShortOfTheTopBarAndVanishesWhenTooNarrow)
{
    for (const PathBoxCase &c : kPathBoxWidths) {
        window()->resize(c.windowWidth, kDesignedClientSize.Height);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Panel1->Width(), c.windowWidth);
        EXPECT_EQ(widgetOf(form->Panel1)->width(), c.windowWidth);
        EXPECT_EQ(form->Edit1->Width(), c.pathBoxWidth) << "window width " << c.windowWidth;
        EXPECT_EQ(widgetOf(form->Edit1)->width(), c.pathBoxWidth) << "window width " << c.windowWidth;
        EXPECT_EQ(widgetOf(form->Edit1)->x(), kPathBoxLeft);
    }
}

TEST_F(MainWindow, ResizingStretchesBarsAndListButKeepsTreeWidthAndFooterControls)
{
    form->Panel2->setVisible(true);
    window()->resize(kResizedClientSize.Width, kResizedClientSize.Height);
    QCoreApplication::processEvents();
    for (const PlacedCase &c : kMainWindowResized) {
        const framework::TControl *control = controlNamed(*form, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(widgetOf(control)->geometry(), toQRect(c.bounds)) << c.name;
    }
}

TEST_F(MainWindow, ScrollsVerticallyOnlyWhenLowerThanTopBarAndFooter)
{
    QScrollArea *scroll = framework::qt::scrollAreaOf(form.get());
    ASSERT_NE(scroll, nullptr);
    for (const ScrollCase &c : kMainWindowScrollCases) {
        window()->resize(c.clientSize.Width, c.clientSize.Height);
        QCoreApplication::processEvents();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrollsVertically) << c.clientSize.Height;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << c.clientSize.Height;
    }
}

TEST_F(MainWindow, TabCyclesSelectorPathBoxListTree)
{
    choose("CSIDL_PROFILE"); // shows the browsing area
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    form->ComboBox1->SetFocus();
    QCoreApplication::processEvents();

    const QWidget *expected[] = {widgetOf(form->Edit1), widgetOf(form->ShellListView1), widgetOf(form->ShellTreeView1),
                                 widgetOf(form->ComboBox1)};
    for (const QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    choose("CSIDL_PRINTERS"); // hides it: only the selector and the path box remain
    form->ComboBox1->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(form->Edit1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(form->ComboBox1));
}

TEST_F(MainWindow, TheSelectorHasTheFocusWhenTheWindowFirstComesUp)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(form->ComboBox1->Focused());
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(form->ComboBox1));
}

TEST_F(MainWindow, EveryControlHasAnAccessibleName)
{
    const struct {
        framework::TControl *control;
        const char *name;
    } cases[] = {
        {form->ComboBox1, "Folder identifier"},
        {form->Edit1, "Folder path"},
        {form->ShellTreeView1, "Folder tree"},
        {form->ShellListView1, "Folder contents"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(widgetOf(c.control)->accessibleName().toStdString(), c.name);
    EXPECT_FALSE(widgetOf(form->Image2)->accessibleName().isEmpty());
    EXPECT_FALSE(widgetOf(form->Label5)->accessibleName().isEmpty());
    EXPECT_FALSE(widgetOf(form->Label1)->accessibleName().isEmpty());
}

} // namespace
