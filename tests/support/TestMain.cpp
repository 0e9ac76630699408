// The main of every test program: HOME and the XDG folders point into a fresh temporary folder,
// widgets run on the offscreen platform, and a TApplication exists for the whole run.
#include "framework/TApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vireldo-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const std::string root = home.path().toStdString();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/.local/state").c_str(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/.runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", (root + "/.runtime").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    framework::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
