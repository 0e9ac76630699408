/*
 * Checks how CSIDL numbers turn into identifier lists and then into paths, against a temporary
 * home folder. The fixture points HOME at its own tree and clears the XDG variables; a test then
 * lays out folders and perhaps a user-dirs.dirs file and calls resolve(), which runs
 * SHGetSpecialFolderLocation and SHGetPathFromIDListA in turn. Environment and tree are read at
 * the time of the call, so the layout has to be in place before resolve(). The last test needs no
 * fixture and measures the path buffer limit.
 */
#include "shell/IdListPtr.h"
#include "shell/Namespace.h"
#include "shell/ShellApi.h"
#include "shell/XdgDirs.h"

#include "ScopedEnv.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace winapi;
using shell::IdListPtr;
using shell::ItemIdList;
using shell::ItemKind;
using shell::Namespace;
using testsupport::TempTree;

namespace {

bool isDir(const std::string &path)
{
    // stat() follows links, so a link to a folder counts as a folder; a failed call of whatever
    // cause counts as no folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A home of its own for each test, with the XDG base folders left to their defaults.
class KnownFolders : public ::testing::Test
{
protected:
    // tree is declared before the ScopedEnv members and so is built first, which tree.root()
    // relies on here. Declaring it after them would read a tree that does not exist yet.
    KnownFolders()
        : home_("HOME", tree.root().c_str())
        , config_("XDG_CONFIG_HOME", nullptr)
        , data_("XDG_DATA_HOME", nullptr)
        , cache_("XDG_CACHE_HOME", nullptr)
    {
    }

    void writeUserDirs(const std::string &text) const
    {
        tree.mkdir(".config");
        tree.write(".config/user-dirs.dirs", text);
    }

    // When the number does not resolve, just hr is filled in: id stays empty, gotPath stays false
    // and path stays empty. Look at hr before dereferencing id.
    struct Outcome {
        HRESULT hr;
        std::optional<ItemIdList> id;
        BOOL gotPath;
        std::string path;
    };

    // Both steps of a resolution, the way the program runs them, with a guarded buffer.
    static Outcome resolve(int csidl)
    {
        Outcome out{};
        LPITEMIDLIST raw = reinterpret_cast<LPITEMIDLIST>(1); // must be overwritten
        out.hr = SHGetSpecialFolderLocation(nullptr, csidl, &raw);
        // Ownership is taken before the first return, so both exits release the list.
        IdListPtr owned(raw);
        if (out.hr != S_OK) {
            EXPECT_EQ(raw, nullptr) << csidl;
            return out;
        }
        EXPECT_NE(raw, nullptr);
        out.id = ItemIdList::fromRaw(raw);
        // The callee may use indexes 0 to MAX_PATH - 1. The 17 bytes behind them keep their 'Z'
        // unless it writes too far, and the fill also makes a missing terminator show up in the
        // memchr below.
        char buffer[MAX_PATH + 1 + 16];
        std::memset(buffer, 'Z', sizeof buffer);
        out.gotPath = SHGetPathFromIDListA(raw, buffer);
        EXPECT_TRUE(std::memchr(buffer, '\0', MAX_PATH)) << csidl;
        EXPECT_EQ(buffer[MAX_PATH], 'Z'); // nothing written behind the caller's buffer
        out.path = buffer;
        return out;
    }

    TempTree tree;

private:
    ScopedEnv home_, config_, data_, cache_;
};

// PathIfItExists is for system folders that differ between machines; the loop turns it into Path
// or Fail before it checks anything.
enum class Expect { Fail, DesktopRoot, Virtual, Path, PathIfItExists };

// kind matters for Virtual rows alone. An empty path stands for the test home itself, as in the
// CSIDL_PROFILE row.
struct Case {
    int csidl;
    const char *name;
    Expect expect;
    std::string path = {}; // under the test home when relative
    ItemKind kind = ItemKind::FileSystem;
};

} // namespace

TEST_F(KnownFolders, ResolvesAllFortyFourNumbers)
{
    // Some of the user's folders exist, some are missing, one is disabled, one names a file.
    writeUserDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/picture-file\"\n"
                  "XDG_TEMPLATES_DIR=\"" + tree.path("elsewhere/tpl") + "\"\n");
    // Musik is left out on purpose, to be the folder that is configured but missing. Videos is
    // created although its line names $HOME itself, so a lookup that fell back to the English
    // default would wrongly succeed.
    for (const char *folder : {"Schreibtisch", "Dokumente", "Videos", "elsewhere/tpl", ".local/share/applications",
                               "Public", ".cache"})
        tree.mkdir(folder);
    tree.write("picture-file");

    const Case cases[] = {
        {0x00, "CSIDL_DESKTOP", Expect::DesktopRoot, "Schreibtisch"},
        {0x01, "CSIDL_INTERNET", Expect::Virtual, {}, ItemKind::Internet},
        {0x02, "CSIDL_PROGRAMS", Expect::Path, ".local/share/applications"},
        {0x03, "CSIDL_CONTROLS", Expect::Virtual, {}, ItemKind::ControlPanel},
        {0x04, "CSIDL_PRINTERS", Expect::Virtual, {}, ItemKind::Printers},
        {0x05, "CSIDL_PERSONAL", Expect::Path, "Dokumente"},
        {0x06, "CSIDL_FAVORITES", Expect::Fail},
        {0x07, "CSIDL_STARTUP", Expect::Fail}, // ~/.config/autostart is missing
        {0x08, "CSIDL_RECENT", Expect::Fail},
        {0x09, "CSIDL_SENDTO", Expect::Fail},
        {0x0a, "CSIDL_BITBUCKET", Expect::Virtual, {}, ItemKind::Trash},
        {0x0b, "CSIDL_STARTMENU", Expect::Path, ".local/share/applications"},
        {0x0d, "CSIDL_MYMUSIC", Expect::Fail},   // set, but missing
        {0x0e, "CSIDL_MYVIDEO", Expect::Fail},   // disabled, though ~/Videos exists
        {0x10, "CSIDL_DESKTOPDIRECTORY", Expect::Path, "Schreibtisch"},
        {0x11, "CSIDL_DRIVES", Expect::Virtual, {}, ItemKind::Computer},
        {0x12, "CSIDL_NETWORK", Expect::Virtual, {}, ItemKind::Network},
        {0x13, "CSIDL_NETHOOD", Expect::Fail},
        {0x14, "CSIDL_FONTS", Expect::PathIfItExists, "/usr/share/fonts"},
        {0x15, "CSIDL_TEMPLATES", Expect::Path, "elsewhere/tpl"},
        {0x16, "CSIDL_COMMON_STARTMENU", Expect::PathIfItExists, "/usr/share/applications"},
        {0x17, "CSIDL_COMMON_PROGRAMS", Expect::PathIfItExists, "/usr/share/applications"},
        {0x18, "CSIDL_COMMON_STARTUP", Expect::PathIfItExists, "/etc/xdg/autostart"},
        {0x19, "CSIDL_COMMON_DESKTOPDIRECTORY", Expect::Fail},
        {0x1a, "CSIDL_APPDATA", Expect::Path, ".config"},
        {0x1b, "CSIDL_PRINTHOOD", Expect::Fail},
        {0x1c, "CSIDL_LOCAL_APPDATA", Expect::Path, ".local/share"},
        {0x1d, "CSIDL_ALTSTARTUP", Expect::Fail},
        {0x1e, "CSIDL_COMMON_ALTSTARTUP", Expect::Fail},
        {0x1f, "CSIDL_COMMON_FAVORITES", Expect::Fail},
        {0x20, "CSIDL_INTERNET_CACHE", Expect::Path, ".cache"},
        {0x21, "CSIDL_COOKIES", Expect::Fail},
        {0x22, "CSIDL_HISTORY", Expect::Fail},
        {0x23, "CSIDL_COMMON_APPDATA", Expect::PathIfItExists, "/usr/share"},
        {0x24, "CSIDL_WINDOWS", Expect::Fail},
        {0x25, "CSIDL_SYSTEM", Expect::Fail},
        {0x26, "CSIDL_PROGRAM_FILES", Expect::PathIfItExists, "/opt"},
        {0x27, "CSIDL_MYPICTURES", Expect::Fail}, // names a file
        {0x28, "CSIDL_PROFILE", Expect::Path, ""},
        {0x29, "CSIDL_SYSTEMX86", Expect::Fail},
        {0x2d, "CSIDL_COMMON_TEMPLATES", Expect::PathIfItExists, "/usr/share/templates"},
        {0x2e, "CSIDL_COMMON_DOCUMENTS", Expect::Path, "Public"}, // no line: the English default
        {0x2f, "CSIDL_COMMON_ADMINTOOLS", Expect::Fail},
        {0x30, "CSIDL_ADMINTOOLS", Expect::Fail},
    };
    // The numbers run from 0x00 to 0x30 with gaps at 0x0c, 0x0f and 0x2a to 0x2c: 49 - 5 = 44. A
    // row that is dropped or added by accident fails here.
    ASSERT_EQ(std::size(cases), 44u);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path.empty() ? tree.root()
                               : c.path.front() == '/' ? c.path
                                                      : tree.path(c.path);
        Expect expect = c.expect;
        // The answer is settled from the live file system before the lookup, so a machine without
        // /usr/share/templates, say, expects a failure instead of failing the test.
        if (expect == Expect::PathIfItExists)
            expect = isDir(path) ? Expect::Path : Expect::Fail;

        const Outcome out = resolve(c.csidl);
        switch (expect) {
        case Expect::Fail:
            EXPECT_NE(out.hr, S_OK);
            break;
        case Expect::DesktopRoot:
            ASSERT_EQ(out.hr, S_OK);
            // The desktop is the list without steps, yet it still has a path: the configured
            // desktop folder.
            EXPECT_TRUE(out.id->isDesktop());
            EXPECT_TRUE(out.gotPath);
            EXPECT_EQ(out.path, path);
            break;
        case Expect::Virtual:
            ASSERT_EQ(out.hr, S_OK);
            // A virtual folder is a single step of its kind with an empty name. It resolves, but
            // asking for its path must fail and leave an empty string.
            EXPECT_EQ(*out.id, ItemIdList().child(c.kind, {}));
            EXPECT_FALSE(out.gotPath);
            EXPECT_EQ(out.path, "");
            break;
        case Expect::Path:
            ASSERT_EQ(out.hr, S_OK);
            EXPECT_EQ(*out.id, *Namespace::parsePath(path)); // the canonical chain
            EXPECT_TRUE(out.gotPath);
            EXPECT_EQ(out.path, path);
            break;
        // Not reached, since the value was replaced above; the case keeps the switch complete over
        // the enumeration.
        case Expect::PathIfItExists:
            break;
        }
    }

    // Nothing was created on the way.
    EXPECT_FALSE(isDir(tree.path("Musik")));
    EXPECT_FALSE(isDir(tree.path(".config/autostart")));
}

TEST_F(KnownFolders, NumbersOutsideTheTableFail)
{
    // 0x0c, 0x0f and 0x2a are gaps inside the table and 0x31 is the first number after its end.
    // 0x8005 is 0x05, which would resolve by itself, with the bit 0x8000 added.
    for (int csidl : {-1, 0x0c, 0x0f, 0x2a, 0x31, 0xff, 0x8005 /* with the create flag */, 0x7fffffff}) {
        SCOPED_TRACE(csidl);
        EXPECT_NE(resolve(csidl).hr, S_OK);
    }
    // The number 0 is a good one, so the error can come from the missing output pointer alone.
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(KnownFolders, BrokenUserDirsFileNeverGivesARelativePath)
{
    // Desktop is the fallback the lookups should reach. The folder named relative exists in the
    // home, so joining a bad value to the home would find something and give a different path.
    tree.mkdir("Desktop");
    tree.mkdir("relative");
    // In turn: no leading $HOME/ or slash, a tilde, the braced variable, a missing closing quote,
    // no quotes at all, stray bytes, and one line of 3 MiB.
    const std::string hostile[] = {
        "XDG_DESKTOP_DIR=\"relative\"",
        "XDG_DESKTOP_DIR=\"~/relative\"",
        "XDG_DESKTOP_DIR=\"${HOME}/relative\"",
        "XDG_DESKTOP_DIR=\"$HOME/relative",
        "XDG_DESKTOP_DIR=relative",
        "\xFF\xFE\x00garbage\n\n\"\"\"\\",
        std::string(3 << 20, 'x'), // bigger than any real file: read no further
    };
    for (const std::string &text : hostile) {
        // Cut to 40 characters so that a failure does not print the 3 MiB text.
        SCOPED_TRACE(text.substr(0, 40));
        writeUserDirs(text);
        const Outcome out = resolve(0x10);
        ASSERT_EQ(out.hr, S_OK);
        EXPECT_EQ(out.path, tree.path("Desktop")); // the line is skipped: the English default
    }
}

TEST_F(KnownFolders, UserDirsThatIsNoPlainFileIsIgnored)
{
    tree.mkdir("Desktop");
    tree.mkdir(".config");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(tree.path(".config/user-dirs.dirs").c_str(), 0644), 0); // must not block
    EXPECT_EQ(resolve(0x10).path, tree.path("Desktop"));
    ::unlink(tree.path(".config/user-dirs.dirs").c_str());
    tree.mkdir(".config/user-dirs.dirs");
    EXPECT_EQ(resolve(0x10).path, tree.path("Desktop"));
}

TEST_F(KnownFolders, BaseFoldersFromTheEnvironmentOnlyWhenAbsolute)
{
    // Both the folders named by the variables and the default ones exist, so the path that comes
    // back tells which base was used.
    tree.mkdir("own/config/autostart");
    tree.mkdir("own/data/applications");
    tree.mkdir(".config/autostart");
    tree.mkdir(".local/share/applications");
    tree.write("own/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/own\"\n");
    tree.mkdir("Documents");
    {
        // The trailing slash must not show up doubled in the paths built from this value.
        ScopedEnv config("XDG_CONFIG_HOME", tree.path("own/config/").c_str());
        ScopedEnv data("XDG_DATA_HOME", tree.path("own/data").c_str());
        EXPECT_EQ(resolve(0x07).path, tree.path("own/config/autostart"));
        EXPECT_EQ(resolve(0x02).path, tree.path("own/data/applications"));
        EXPECT_EQ(resolve(0x05).path, tree.path("own")); // user-dirs.dirs of that config folder
    }
    {
        // A relative and an empty value both count as unset. The default .config holds no
        // user-dirs.dirs, so 0x05 falls back to Documents instead of reaching own.
        ScopedEnv config("XDG_CONFIG_HOME", "own/config");
        ScopedEnv data("XDG_DATA_HOME", "");
        EXPECT_EQ(resolve(0x07).path, tree.path(".config/autostart"));
        EXPECT_EQ(resolve(0x02).path, tree.path(".local/share/applications"));
        EXPECT_EQ(resolve(0x05).path, tree.path("Documents"));
    }
}

TEST_F(KnownFolders, WithoutUsableHomeOnlyIndependentFoldersResolve)
{
    tree.mkdir("data");
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char *value : {static_cast<const char *>(nullptr), "", "relative", "~"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnv home("HOME", value);
        // An absolute data folder does not depend on HOME, so 0x1c must go on working while the
        // numbers below fail.
        ScopedEnv data("XDG_DATA_HOME", tree.path("data").c_str());
        for (int csidl : {0x05, 0x07, 0x0d, 0x10, 0x1a, 0x20, 0x28, 0x2e})
            EXPECT_NE(resolve(csidl).hr, S_OK) << csidl;
        EXPECT_EQ(resolve(0x1c).path, tree.path("data"));
        const Outcome desktop = resolve(0x00);
        EXPECT_EQ(desktop.hr, S_OK); // the root is always there, it just has no folder
        EXPECT_FALSE(desktop.gotPath);
    }
    // A home at the root gives "/.config", never "//.config".
    ScopedEnv home("HOME", "/");
    EXPECT_EQ(resolve(0x28).path, "/");
    // Asked of the path functions directly, because resolve() would also need these folders to
    // exist.
    EXPECT_EQ(shell::xdg::configHome(), "/.config");
    EXPECT_EQ(shell::xdg::userDir("MUSIC"), "/Music");
    ScopedEnv slashes("HOME", (tree.root() + "//").c_str());
    EXPECT_EQ(resolve(0x28).path, tree.root());
}

TEST(ShellApi, PathThatDoesNotFitTheBufferIsRefused)
{
    const ItemIdList root = ItemIdList().child(ItemKind::Computer, {}).child(ItemKind::Volume, "/");
    const struct {
        std::size_t length; // of the whole path
        bool fits;
    } cases[] = {{MAX_PATH - 1, true}, {MAX_PATH, false}, {MAX_PATH + 200, false}, {70000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        ItemIdList id = root;
        std::size_t length = 0;
        while (length < c.length) {
            // One pass adds a slash and up to 200 characters. For 70000, 348 passes of 201 reach
            // 69948, and a last name of 51 plus its slash makes up the remaining 52.
            const std::size_t name = std::min<std::size_t>(200, c.length - length - 1);
            id = id.child(ItemKind::FileSystem, std::string(std::max<std::size_t>(name, 1), 'n'));
            length += 1 + std::max<std::size_t>(name, 1);
        }
        // The path is put together from the steps alone: none of these folders exists.
        ASSERT_EQ(Namespace::fileSystemPath(id)->size(), c.length);
        IdListPtr raw(id.toRawCopy());
        char buffer[MAX_PATH + 8];
        std::memset(buffer, 'Z', sizeof buffer);
        // MAX_PATH includes the terminator, so MAX_PATH - 1 characters are the longest that fit. A
        // longer path is refused and leaves an empty string, not a shortened one.
        EXPECT_EQ(SHGetPathFromIDListA(raw.get(), buffer), c.fits ? TRUE : FALSE);
        EXPECT_EQ(std::strlen(buffer), c.fits ? c.length : 0u);
        EXPECT_EQ(buffer[MAX_PATH], 'Z');
    }
    // Filled beforehand to show that a null list clears the buffer and does not leave old text for
    // the caller.
    char buffer[MAX_PATH] = "stale";
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, buffer));
    EXPECT_EQ(buffer[0], '\0');
}
