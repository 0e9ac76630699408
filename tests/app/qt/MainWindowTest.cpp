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
#include "framework/qt/ControlWidgets.h"
#include "shared/LayoutCases.h"

#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include "BuildSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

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

TEST_F(MainWindow, EveryEntryReadsWholeInTheSelectorsFieldAndInItsList)
{
    QComboBox *selector = framework::qt::comboBoxOf(form->ComboBox1);
    QLineEdit *field = selector->lineEdit();
    ASSERT_EQ(selector->width(), 225); // the designed width stays
    // The field's text area: what the line edit keeps clear on either side, and the caret.
    const int room = field->width() - 2 * 2 - 1;
    selector->showPopup();
    QAbstractItemView *list = selector->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int listRoom = list->viewport()->width();
    for (int i = 0; i < selector->count(); ++i) {
        const QString entry = selector->itemText(i);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(entry), room) << entry.toStdString();
        // A row narrower than the entry wants is drawn elided.
        EXPECT_LE(list->sizeHintForIndex(selector->model()->index(i, 0)).width(), listRoom) << entry.toStdString();
    }
    selector->hidePopup();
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

TEST_F(MainWindow, TabCyclesSelectorPathBoxListTreeThenTheFooterLinks)
{
    choose("CSIDL_PROFILE"); // shows the browsing area
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    const auto expectCycle = [](const std::vector<const QWidget *> &expected) {
        for (const QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        }
    };
    form->ComboBox1->SetFocus();
    QCoreApplication::processEvents();
    expectCycle({widgetOf(form->Edit1), widgetOf(form->ShellListView1), widgetOf(form->ShellTreeView1),
                 widgetOf(form->Image2), widgetOf(form->Label5), widgetOf(form->ComboBox1)});

    choose("CSIDL_PRINTERS"); // hides it: the selector, the path box and the links remain
    form->ComboBox1->SetFocus();
    expectCycle({widgetOf(form->Edit1), widgetOf(form->Image2), widgetOf(form->Label5), widgetOf(form->ComboBox1)});
}

TEST_F(MainWindow, AClickOnAFooterLinkLeavesTheFocusWhereItWas)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    form->Edit1->SetFocus();
    QCoreApplication::processEvents();
    // Where the click leads is the launcher's business (Label3Click's tests); here only the focus.
    form->Label5->OnClick = nullptr;
    form->Image2->OnClick = nullptr;
    for (framework::TControl *link : {static_cast<framework::TControl *>(form->Image2),
                                      static_cast<framework::TControl *>(form->Label5)}) {
        QTest::mouseClick(widgetOf(link), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), widgetOf(form->Edit1)) << link->Name();
    }
}

TEST_F(MainWindow, AFooterLinkShowsAFocusMarkOnlyWhileItHasTheFocus)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    form->ComboBox1->SetFocus();
    QCoreApplication::processEvents();
    for (framework::TControl *link : {static_cast<framework::TControl *>(form->Image2),
                                      static_cast<framework::TControl *>(form->Label5)}) {
        QWidget *shown = widgetOf(link);
        const QImage unfocused = shown->grab().toImage();
        link->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->hasFocus(); })) << link->Name();
        EXPECT_NE(shown->grab().toImage(), unfocused) << link->Name();
        form->ComboBox1->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->hasFocus(); })) << link->Name();
        EXPECT_EQ(shown->grab().toImage(), unfocused) << link->Name();
    }
}

TEST_F(MainWindow, TheSelectorHasTheFocusWhenTheWindowFirstComesUp)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(form->ComboBox1->Focused());
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(form->ComboBox1));
}

TEST_F(MainWindow, FollowsTheDesktopsStyleAndPaletteAndKeepsTheFootersDesignedColours)
{
    // The offscreen platform's theme asks for Fusion; a program that set a style of its own
    // would show it here instead.
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));

    form->Panel2->setVisible(true);
    const QPalette before = QApplication::palette();
    // A dark theme comes in while the program runs.
    QPalette dark(QColor(230, 230, 230), QColor(53, 53, 53), QColor(90, 90, 90), QColor(20, 20, 20),
                  QColor(40, 40, 40), QColor(230, 230, 230), Qt::white, QColor(25, 25, 25), QColor(45, 45, 45));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const auto colourOf = [](const framework::TControl *control, QPalette::ColorRole role) {
        return widgetOf(control)->palette().color(role);
    };
    EXPECT_EQ(colourOf(form->Panel1, QPalette::Window), dark.color(QPalette::Window));
    EXPECT_EQ(framework::qt::treeViewOf(form->ShellTreeView1)->viewport()->palette().color(QPalette::Base),
              dark.color(QPalette::Base));
    EXPECT_EQ(colourOf(form->Label1, QPalette::WindowText), dark.color(QPalette::WindowText));
    // The footer stays light blue with dark text on it.
    EXPECT_EQ(colourOf(form->Panel5, QPalette::Window), QColor(177, 201, 255));
    for (const framework::TControl *text : {static_cast<framework::TControl *>(form->Label4),
                                            static_cast<framework::TControl *>(form->Label5)})
        EXPECT_EQ(colourOf(text, QPalette::WindowText), QColor(Qt::black)) << text->Name();
    QApplication::setPalette(before);
}

// What a screen reader reads of a control: its role, its name and its description.
struct Heard {
    QAccessible::Role role;
    std::string name;
    std::string description;
    friend bool operator==(const Heard &, const Heard &) = default;
};

void PrintTo(const Heard &heard, std::ostream *out)
{
    *out << "role " << heard.role << ", name \"" << heard.name << "\", description \"" << heard.description << "\"";
}

Heard heardOf(const framework::TControl *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widgetOf(control));
    if (!accessible)
        return {QAccessible::NoRole, "(none)", ""};
    return {accessible->role(), accessible->text(QAccessible::Name).toStdString(),
            accessible->text(QAccessible::Description).toStdString()};
}

TEST_F(MainWindow, AScreenReaderHearsWhatEachControlIsAndTheValuesThemselves)
{
    const struct {
        framework::TControl *control;
        Heard heard;
    } cases[] = {
        // The selector takes the focus itself, so it is what is announced: by its name, where
        // Qt's own combo box on Linux gives its entry as its name.
        {form->ComboBox1, {QAccessible::ComboBox, "Folder identifier", ""}},
        {form->Edit1, {QAccessible::EditableText, "Folder path", ""}},
        {form->ShellTreeView1, {QAccessible::Tree, "Folder tree", ""}},
        {form->ShellListView1, {QAccessible::Table, "Folder contents", ""}},
        // The value label's own text, not a name in its place.
        {form->Label1, {QAccessible::StaticText, "$30 / 48", "Folder number"}},
        {form->Image2, {QAccessible::Link, "Maker's logo", "Opens the maker's web site"}},
        {form->Label5, {QAccessible::Link, buildsettings::WebAddress, "Opens the maker's web site"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(heardOf(c.control), c.heard) << c.control->Name();

    // The focus stays in the selector's field, and that is what a screen reader announces: the
    // field says what the selector is.
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(framework::qt::comboFieldOf(form->ComboBox1));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), "Folder identifier");
    EXPECT_EQ(field->text(QAccessible::Value).toStdString(), "CSIDL_ADMINTOOLS");

    // The selector itself carries the entry as its value and as its text, and leads to the field
    // and the list a screen reader walks into.
    QAccessibleInterface *selector = QAccessible::queryAccessibleInterface(widgetOf(form->ComboBox1));
    EXPECT_EQ(selector->text(QAccessible::Value).toStdString(), "CSIDL_ADMINTOOLS");
    ASSERT_NE(selector->textInterface(), nullptr);
    EXPECT_EQ(selector->textInterface()->text(0, selector->textInterface()->characterCount()).toStdString(),
              "CSIDL_ADMINTOOLS");
    ASSERT_EQ(selector->childCount(), 2);
    EXPECT_EQ(selector->child(0)->role(), QAccessible::List);
    EXPECT_EQ(selector->child(1), field);
    EXPECT_EQ(field->parent(), selector);
    EXPECT_EQ(selector->indexOfChild(field), 1);
    ASSERT_NE(selector->actionInterface(), nullptr);
    EXPECT_TRUE(selector->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

    // The footer's links can be pressed.
    for (const framework::TControl *link : {static_cast<framework::TControl *>(form->Image2),
                                            static_cast<framework::TControl *>(form->Label5)}) {
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(widgetOf(link))->actionInterface();
        ASSERT_NE(actions, nullptr) << link->Name();
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << link->Name();
    }
}

TEST_F(MainWindow, AScreenReaderReadsEachNewValueOfTheValueLabel)
{
    for (const char *entry : {"CSIDL_PROFILE", "CSIDL_BITBUCKET", "CSIDL_WINDOWS"}) {
        choose(entry);
        EXPECT_EQ(heardOf(form->Label1), (Heard{QAccessible::StaticText, form->Label1->Caption(), "Folder number"}))
            << entry;
    }
    EXPECT_EQ(heardOf(form->Label1).name, "$24 / 36");
}

} // namespace
