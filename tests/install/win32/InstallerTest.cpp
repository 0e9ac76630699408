// The Windows Installer packages installed, upgraded, started and removed as a user does it, with
// msiexec under the system's own Windows Installer, and read back from outside: the files where
// the package says, the Start-menu shortcut, the entry in the installed programs' list, the
// version record, and the program's window. Every test starts and ends with no Vireldo package
// installed, whatever its checks found: the prefix is shared with the other Windows tests.
#include "InstalledProduct.h"
#include "Packages.h"
#include "RealProgram.h"
#include "SystemSnapshot.h"

#include <gtest/gtest.h>

#include <msi.h>

using namespace installtest;

namespace {

std::wstring wideSetting(const char *utf8)
{
    return testsupport::widen(utf8);
}

std::wstring installCommand(const packages::Package &package)
{
    return L"/i \"" + std::wstring(package.msi) + L"\" /qn";
}

// Where a package puts the program: per user in %LOCALAPPDATA%\Programs\Vireldo, per machine in
// Program Files\Vireldo.
std::wstring installFolder(const packages::Package &package)
{
    return package.perMachine ? shellFolder(CSIDL_PROGRAM_FILES) + L"\\Vireldo" : shellFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Vireldo";
}

// The Start menu's shortcut: per user in the user's Programs; per machine in the common
// Programs, where Windows puts it, or (Wine 8, which gives ProgramMenuFolder the user's folder
// whatever ALLUSERS says) in the user's.
std::wstring startMenuShortcut(const packages::Package &package)
{
    const std::wstring common = shellFolder(CSIDL_COMMON_PROGRAMS) + L"\\Vireldo.lnk";
    if (package.perMachine && (fileExists(common) || !testsupport::runningUnderWine()))
        return common;
    return shellFolder(CSIDL_PROGRAMS) + L"\\Vireldo.lnk";
}

std::string text(const std::wstring &wide)
{
    return testsupport::narrow(wide);
}

std::string listed(const std::vector<std::wstring> &entries)
{
    std::string out;
    for (const std::wstring &entry : entries)
        out += "\n  " + text(entry);
    return out;
}

class Installer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        removeEveryVireldoPackage();
        before = takeSnapshot();
    }
    void TearDown() override
    {
        removeEveryVireldoPackage();
        if (testsupport::runningUnderWine())
            removeWineMenuMirrors(before);
    }

    static void removeEveryVireldoPackage()
    {
        for (const packages::Package *package : {&packages::Current, &packages::Next, &packages::Other}) {
            if (productInstalled(package->productCode))
                msiexec(L"/x " + std::wstring(package->productCode) + L" /qn");
        }
    }

    // The package's program, shortcut and entry are all there, as that version.
    void expectInstalled(const packages::Package &package)
    {
        SCOPED_TRACE(text(package.msi));
        const std::wstring folder = installFolder(package);
        const std::wstring program = folder + L"\\vireldo.exe";
        EXPECT_TRUE(productInstalled(package.productCode));
        EXPECT_TRUE(fileExists(program)) << text(program);
        EXPECT_EQ(fileVersion(program), package.version) << "the program's version record";

        const Shortcut shortcut = readShortcut(startMenuShortcut(package));
        ASSERT_TRUE(shortcut.read) << text(startMenuShortcut(package));
        EXPECT_TRUE(samePath(shortcut.target, program)) << text(shortcut.target);
        EXPECT_TRUE(samePath(shortcut.workingDirectory, folder)) << text(shortcut.workingDirectory);

        const std::vector<UninstallEntry> entries = uninstallEntries(L"Vireldo");
        ASSERT_FALSE(entries.empty()) << "an entry in the installed programs' list";
        for (const UninstallEntry &entry : entries) {
            SCOPED_TRACE(text(entry.key));
            EXPECT_EQ(entry.product, package.productCode) << "one product listed, this one";
            EXPECT_EQ(entry.value(L"DisplayVersion"), package.version);
            EXPECT_EQ(entry.value(L"Publisher"), wideSetting(buildsettings::MakerName));
            EXPECT_EQ(entry.value(L"HelpLink"), wideSetting(buildsettings::WebAddress));
            EXPECT_EQ(entry.value(L"URLInfoAbout"), wideSetting(buildsettings::WebAddress));
            EXPECT_EQ(entry.value(L"NoModify"), L"1");
            EXPECT_EQ(entry.value(L"NoRepair"), L"1");
            EXPECT_TRUE(samePath(entry.value(L"InstallLocation"), folder)) << text(entry.value(L"InstallLocation"));
            // The entry's icon: Windows names the installer's copy of ARPPRODUCTICON in
            // DisplayIcon; Wine 8 writes no DisplayIcon, and both name the copy when asked for
            // the product's icon.
            const std::wstring icon = entry.values.count(L"DisplayIcon") ? entry.value(L"DisplayIcon") : productInfo(package.productCode, L"ProductIcon");
            const std::wstring iconFile = icon.substr(0, icon.find(L","));
            EXPECT_TRUE(fileExists(iconFile)) << "the entry's icon " << text(icon);
        }

        // Windows Installer's own answers agree, per user or per machine as the package says.
        EXPECT_EQ(productInfo(package.productCode, L"VersionString"), package.version);
        EXPECT_EQ(productInfo(package.productCode, L"Publisher"), wideSetting(buildsettings::MakerName));
        EXPECT_EQ(installedPerMachine(package.productCode), package.perMachine);
    }

    void expectRemovedCleanly()
    {
        waitForWineMenuBuilder(); // its records are no part of the comparison, but come late
        const std::vector<std::wstring> left = leftBehind(before, takeSnapshot());
        EXPECT_TRUE(left.empty()) << "left behind by the install:" << listed(left);
        EXPECT_TRUE(uninstallEntries(L"Vireldo").empty());
        EXPECT_TRUE(relatedProducts(packages::UpgradeCode).empty());
    }

    Snapshot before;
};

TEST_F(Installer, InstallsSilentlyStartsFromTheStartMenuAndUninstallsWithoutTrace)
{
    ASSERT_EQ(msiexec(installCommand(packages::Current)), 0);
    expectInstalled(packages::Current);

    // Started as the Start menu starts it: the shortcut's target, in its working folder.
    const Shortcut shortcut = readShortcut(startMenuShortcut(packages::Current));
    RunningProgram program(RunningProgram::InPlace{shortcut.target});
    ASSERT_TRUE(program.started());
    ASSERT_NE(program.window(), nullptr) << "a top-level window titled Vireldo";
    const ProgramControls controls(program);
    EXPECT_TRUE(controls.complete());
    EXPECT_TRUE(controls.valueLabelReads(L"$30 / 48")) << "the installed program shows its first folder";
    EXPECT_EQ(program.closeAndWait(), 0);

    EXPECT_EQ(msiexec(L"/x \"" + std::wstring(packages::Current.msi) + L"\" /qn"), 0);
    EXPECT_FALSE(productInstalled(packages::Current.productCode));
    expectRemovedCleanly();
}

TEST_F(Installer, AHigherVersionReplacesTheLowerAndTheLowerRefusesToGoOverIt)
{
    ASSERT_EQ(msiexec(installCommand(packages::Current)), 0);
    ASSERT_EQ(msiexec(installCommand(packages::Next)), 0);
    EXPECT_FALSE(productInstalled(packages::Current.productCode)) << "the upgrade removed the older version";
    EXPECT_EQ(relatedProducts(packages::UpgradeCode), std::vector<std::wstring>{packages::Next.productCode});
    expectInstalled(packages::Next);

    // The older package stops at its launch condition, before it changes anything: with no
    // dialog to show the message in, msiexec ends with ERROR_INSTALL_FAILURE (1603).
    EXPECT_EQ(msiexec(installCommand(packages::Current)), ERROR_INSTALL_FAILURE);
    EXPECT_FALSE(productInstalled(packages::Current.productCode));
    expectInstalled(packages::Next);

    EXPECT_EQ(msiexec(L"/x " + std::wstring(packages::Next.productCode) + L" /qn"), 0);
    expectRemovedCleanly();
}

TEST_F(Installer, ThePackageOfTheOtherScopeInstallsWhereThatScopeSays)
{
    // Per machine needs an administrator on Windows; under Wine every user is one.
    ASSERT_EQ(msiexec(installCommand(packages::Other)), 0);
    expectInstalled(packages::Other);
    EXPECT_EQ(msiexec(L"/x " + std::wstring(packages::Other.productCode) + L" /qn"), 0);
    expectRemovedCleanly();
}

TEST(PortableZip, TheUnpackedProgramRunsFromABareFolder)
{
    const std::wstring program = std::wstring(packages::PortableFolder) + L"\\vireldo.exe";
    ASSERT_TRUE(fileExists(program)) << text(program);
    RunningProgram running(RunningProgram::InPlace{program});
    ASSERT_TRUE(running.started());
    ASSERT_NE(running.window(), nullptr) << "a top-level window titled Vireldo";
    const ProgramControls controls(running);
    EXPECT_TRUE(controls.complete());
    EXPECT_TRUE(controls.valueLabelReads(L"$30 / 48"));
    EXPECT_EQ(running.closeAndWait(), 0);
}

} // namespace
