/*
 * Moves real files and folders into the trash and checks what lands on disk: the item under files/
 * and a matching .trashinfo file under info/, whose percent-encoded Path leads back to where the
 * item was. The fixture tests share one home trash, removed before and after each test, so the
 * names they expect count from an empty trash. The other tests check only where a trash belongs,
 * using changed environment variables, temporary trees and a separate volume.
 */
#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/PercentEncoding.h"
#include "shell/Trash.h"

#include "FileProbes.h"
#include "ScopedEnv.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using shell::Trash;
using testsupport::readFile;
using testsupport::TempTree;

namespace {

// The space and the '%' end the hex escapes. 0xE9 would open a multi-byte UTF-8 sequence, which a
// space cannot continue.
const std::string kOddName = "caf\xE9 \xFF%.txt"; // not UTF-8, and a '%' of its own

bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The key=value lines of a .trashinfo file below its group header.
std::map<std::string, std::string> readInfo(const std::string &path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(readFile(path));
    std::string line;
    std::getline(lines, line);
    // An EXPECT, since an ASSERT needs a function that returns void; the remaining lines are read
    // even after a wrong header.
    EXPECT_EQ(line, "[Trash Info]");
    while (std::getline(lines, line)) {
        // Splits at the first '=' only: Path=/a=b gives the key Path and the value /a=b. Lines
        // without one are skipped, and a repeated key keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// Empties the test home's trash between tests.
class TrashFixture : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::remove_all(Trash::homeTrashPath()); }
    void TearDown() override { std::filesystem::remove_all(Trash::homeTrashPath()); }
    TempTree tree;
};

} // namespace

TEST_F(TrashFixture, MovesTheItemWithAnInfoFileThatLeadsBack)
{
    tree.write(kOddName, "precious");
    const auto id = shell::Namespace::parsePath(tree.path(kOddName));
    ASSERT_TRUE(id);
    const shell::OperationResult result = shell::FileOperations::moveToTrash(*id);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(exists(tree.path(kOddName)));

    const std::string trash = Trash::homeTrashPath();
    EXPECT_EQ(trash, std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
    EXPECT_EQ(readFile(trash + "/files/" + kOddName), "precious");
    const auto info = readInfo(trash + "/info/" + kOddName + ".trashinfo");
    ASSERT_TRUE(info.count("Path"));
    EXPECT_EQ(shell::percentDecode(info.at("Path")), tree.path(kOddName));
    EXPECT_EQ(info.at("Path").find(' '), std::string::npos); // escaped, not raw
    EXPECT_TRUE(std::regex_match(info.at("DeletionDate"), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << info.at("DeletionDate");
}

TEST_F(TrashFixture, SameNamesGetUniqueNamesInTheTrash)
{
    tree.mkdir("one");
    tree.mkdir("two");
    tree.mkdir("three");
    tree.write("one/a.txt", "1");
    tree.write("two/a.txt", "2");
    tree.mkdir("three/a.txt"); // a folder of the same name
    // A leftover in files/ without an info file also keeps its name.
    const std::string trash = Trash::homeTrashPath();
    std::filesystem::create_directories(trash + "/files");
    std::filesystem::create_directories(trash + "/info");
    { std::ofstream(trash + "/files/a.txt.2") << "stale"; }

    std::vector<shell::TrashOutcome> outcomes;
    for (const char *folder : {"one", "two", "three"}) {
        // The order of the moves decides the numbers. The first finds a.txt free; the second finds
        // it taken, and a.txt.2 too because of the leftover, so it gets a.txt.3; the third gets
        // a.txt.4, folder or not.
        outcomes.push_back(Trash::moveToTrash(tree.path(std::string(folder) + "/a.txt")));
        ASSERT_TRUE(outcomes.back().ok()) << outcomes.back().error;
    }
    EXPECT_EQ(outcomes[0].trashedPath, trash + "/files/a.txt");
    EXPECT_EQ(outcomes[1].trashedPath, trash + "/files/a.txt.3");
    EXPECT_EQ(outcomes[2].trashedPath, trash + "/files/a.txt.4");
    EXPECT_EQ(readFile(outcomes[0].trashedPath), "1");
    EXPECT_EQ(readFile(outcomes[1].trashedPath), "2");
    EXPECT_TRUE(std::filesystem::is_directory(outcomes[2].trashedPath));
    EXPECT_EQ(readFile(trash + "/files/a.txt.2"), "stale");
    EXPECT_FALSE(exists(trash + "/info/a.txt.2.trashinfo"));
    EXPECT_EQ(shell::percentDecode(readInfo(outcomes[1].infoPath).at("Path")), tree.path("two/a.txt"));
    EXPECT_EQ(outcomes[1].infoPath, trash + "/info/a.txt.3.trashinfo");
}

TEST_F(TrashFixture, LongNamesStillFitWithTheirInfoFile)
{
    // 250 bytes fit the usual 255-byte limit for a file name, but with the 10 of .trashinfo they
    // come to 260. The info file needs a shorter name, so the test takes both paths from the
    // outcome.
    const std::string longName(250, 'x');
    tree.write(longName, "long");
    const shell::TrashOutcome outcome = Trash::moveToTrash(tree.path(longName));
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(readFile(outcome.trashedPath), "long");
    EXPECT_EQ(shell::percentDecode(readInfo(outcome.infoPath).at("Path")), tree.path(longName));
}

TEST_F(TrashFixture, AFailedMoveLeavesTheItemAndNoInfoFile)
{
    // The trash lies inside the data folder: moving that folder into its own trash must fail.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::create_directories(dataHome);
    const shell::TrashOutcome intoItself = Trash::moveToTrash(dataHome);
    EXPECT_FALSE(intoItself.ok());
    EXPECT_TRUE(std::filesystem::is_directory(dataHome));
    // is_empty throws on a missing folder, so this also shows that the failed call had already
    // made info/ and left no entry in it.
    EXPECT_TRUE(std::filesystem::is_empty(Trash::homeTrashPath() + "/info"));

    const shell::TrashOutcome missing = Trash::moveToTrash(tree.path("missing"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("missing"), std::string::npos) << missing.error;
}

TEST(TrashLocations, HomeTrashFollowsAnAbsoluteDataHomeOnly)
{
    const ScopedEnv home("HOME", "/home/someone");
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(Trash::homeTrashPath(), "/data/Trash");
    }
    for (const char *ignored : {"relative/data", ""}) {
        const ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Trash::homeTrashPath(), "/home/someone/.local/share/Trash");
    }
}

TEST(TrashLocations, VolumeTrashIsTheStickySharedOneOrAPersonalOne)
{
    const std::string uid = std::to_string(::getuid());
    enum Setup { Nothing, StickyShared, PlainShared, LinkToSticky };
    const struct {
        Setup setup;
        std::string expected; // below the top folder
    } cases[] = {
        {Nothing, ".Trash-" + uid},
        {StickyShared, ".Trash/" + uid},
        {PlainShared, ".Trash-" + uid},  // not sticky: anyone could swap our folder
        {LinkToSticky, ".Trash-" + uid}, // a link may point anywhere
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected + " for setup " + std::to_string(c.setup));
        TempTree top;
        // The two modes differ only in the sticky bit, so that bit alone decides between .Trash
        // and .Trash- for a real folder.
        if (c.setup == StickyShared || c.setup == PlainShared)
            top.mkdir(".Trash", c.setup == StickyShared ? 01777 : 0777);
        if (c.setup == LinkToSticky) {
            // The link's target is itself sticky, so a check that followed the link would wrongly
            // accept it.
            top.mkdir("elsewhere", 01777);
            top.symlink("elsewhere", ".Trash");
        }
        std::string error;
        EXPECT_EQ(Trash::volumeTrashPath(top.root(), error), top.path(c.expected)) << error;
        // Asking for the path also creates the folder: nothing here made it, yet it has to exist
        // as a real folder open to its owner alone.
        struct stat st;
        ASSERT_EQ(::lstat(top.path(c.expected).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    // A personal trash that is a link is refused rather than followed.
    TempTree top;
    top.mkdir("elsewhere");
    top.symlink("elsewhere", ".Trash-" + uid);
    std::string error;
    EXPECT_EQ(Trash::volumeTrashPath(top.root(), error), "");
    EXPECT_FALSE(error.empty());
}

TEST(TrashLocations, TopFolderIsWhereTheDeviceChanges)
{
    struct stat shm, root;
    // root holds /dev, the parent. With equal device numbers there is no boundary to find and the
    // test is skipped; st_dev is read only once both calls have succeeded.
    if (::stat("/dev/shm", &shm) != 0 || ::stat("/dev", &root) != 0 || shm.st_dev == root.st_dev)
        GTEST_SKIP() << "/dev/shm is no volume of its own here";
    // mkdtemp writes over the six X's in place, so the string must be writable and then holds the
    // real name.
    std::string folder = "/dev/shm/vireldo-test-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder.data()));
    EXPECT_EQ(Trash::volumeTopDir(folder), "/dev/shm");
    ::rmdir(folder.c_str());
}
