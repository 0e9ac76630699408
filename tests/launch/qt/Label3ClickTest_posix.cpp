#include "app/Unit1.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/qt/QtWidgets.h"

#include "BuildSettings.h"
#include "FileProbes.h"
#include "TempTree.h"

#include <gtest/gtest.h>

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
    PathInFront(const PathInFront &) = delete;
    PathInFront &operator=(const PathInFront &) = delete;

private:
    std::optional<std::string> saved_;
};

void click(QWidget *control)
{
    const QPoint centre = control->rect().center();
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, centre);
}

TEST(Label3Click, LogoAndWebAddressOpenTheWebSiteWithoutWaiting)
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
    PathInFront path(tree.path("bin"));

    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));

    for (framework::TControl *shown : {static_cast<framework::TControl *>(form.Image2), static_cast<framework::TControl *>(form.Label5)}) {
        SCOPED_TRACE(shown->Name());
        QWidget *control = framework::qt::widgetOf(shown);
        click(control);
        // The click has returned while the opener still runs.
        EXPECT_FALSE(fileExists(tree.path("ended")));
        ASSERT_TRUE(eventually([&] { return fileExists(tree.path("args")); }));
        EXPECT_EQ(readFile(tree.path("args")), std::string(buildsettings::WebAddress) + "\n");

        std::ofstream(tree.path("release")).put('\n');
        ASSERT_TRUE(eventually([&] { return fileExists(tree.path("ended")); }));
        std::remove(tree.path("args").c_str());
        std::remove(tree.path("ended").c_str());
    }
}

} // namespace
