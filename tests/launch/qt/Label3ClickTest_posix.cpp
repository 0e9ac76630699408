#include "app/Unit1.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/qt/ControlWidgets.h"

#include "BuildSettings.h"
#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

using testsupport::eventually;
using testsupport::fileExists;
using testsupport::readFile;

// Puts a folder in front of PATH for as long as it lives.
class PathInFront
{
public:
    // With PATH at /usr/bin and the folder /tmp/t/bin the result is /tmp/t/bin:/usr/bin; without a
    // PATH it's the folder alone, with no stray colon.
    explicit PathInFront(const std::string &folder)
    {
        if (const char *path = std::getenv("PATH"))
            saved_ = path;
        ::setenv("PATH", (folder + (saved_ ? ":" + *saved_ : std::string())).c_str(), 1);
    }
    ~PathInFront()
    {
        if (saved_)
            ::setenv("PATH", saved_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    // A copy would restore PATH a second time, and perhaps too early.
    PathInFront(const PathInFront &) = delete;
    PathInFront &operator=(const PathInFront &) = delete;

private:
    // Empty means PATH wasn't set, which differs from being set to an empty string; the destructor
    // then removes it again.
    std::optional<std::string> saved_;
};

// The ways a user opens a link: the mouse, the keyboard on the focused link, and a screen
// reader's press action.
enum class Way { Click, Enter, Space, AccessiblePress };

const char *nameOf(Way way)
{
    switch (way) {
    case Way::Click: return "click";
    case Way::Enter: return "Enter";
    case Way::Space: return "Space";
    case Way::AccessiblePress: return "accessible press";
    }
    return "?";
}

void activate(QWidget *control, Way way)
{
    const QPoint centre = control->rect().center();
    switch (way) {
    case Way::Click:
        QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, centre);
        break;
    case Way::Enter:
    case Way::Space:
        // Key events need the focus on the link first, as if the user had tabbed to it.
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, way == Way::Enter ? Qt::Key_Return : Qt::Key_Space);
        break;
    case Way::AccessiblePress:
        // A control without an accessible interface or actions does nothing here; the test then
        // fails while waiting for "args".
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control)) {
            if (QAccessibleActionInterface *actions = accessible->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
        }
        break;
    }
}

TEST(Label3Click, LogoAndWebAddressOpenTheWebSiteWithoutWaitingByMouseKeyboardAndScreenReader)
{
    testsupport::TempTree tree;
    tree.mkdir("bin");
    // A stand-in for the system's opener: notes its arguments, then stays until the test lets it
    // go (ten seconds at most), so that a click which waited for it would be caught.
    tree.write("bin/xdg-open", "#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > \"" + tree.path("args.tmp") + "\"\n"
                               "mv \"" + tree.path("args.tmp") + "\" \"" + tree.path("args") + "\"\n"
                               "i=0; while [ ! -e \"" + tree.path("release") + "\" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n"
                               "rm -f \"" + tree.path("release") + "\"\n"
                               "echo > \"" + tree.path("ended") + "\"\n");
    tree.chmod("bin/xdg-open", 0755);
    // Declared before the form, so PATH is restored only after the form has been destroyed.
    PathInFront path(tree.path("bin"));

    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));
    QWidget *window = framework::qt::widgetOf(&form);
    window->activateWindow();
    // Keyboard focus works only in an active window, so the Enter and Space rounds depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    for (framework::TControl *shown : {static_cast<framework::TControl *>(form.Image2), static_cast<framework::TControl *>(form.Label5)})
    for (const Way way : {Way::Click, Way::Enter, Way::Space, Way::AccessiblePress}) {
        SCOPED_TRACE(shown->Name() + " by " + nameOf(way));
        QWidget *control = framework::qt::widgetOf(shown);
        activate(control, way);
        // The click has returned while the opener still runs.
        EXPECT_FALSE(fileExists(tree.path("ended")));
        ASSERT_TRUE(eventually([&] { return fileExists(tree.path("args")); }));
        // The script prints each argument on its own line, so an exact match also proves that the
        // address came as one argument and alone.
        EXPECT_EQ(readFile(tree.path("args")), std::string(buildsettings::WebAddress) + "\n");

        std::ofstream(tree.path("release")).put('\n');
        ASSERT_TRUE(eventually([&] { return fileExists(tree.path("ended")); }));
        // A leftover "args" would satisfy the next round's wait at once, and a leftover "ended"
        // would look like a click that waited. The script itself removes "release" before it
        // writes "ended".
        std::remove(tree.path("args").c_str());
        std::remove(tree.path("ended").c_str());
    }
}

} // namespace
