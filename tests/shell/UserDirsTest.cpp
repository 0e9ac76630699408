/*
 * Feeds the text of a user-dirs file and a home folder to parseUserDirs and checks the map it
 * returns. A key can be missing, be present without a folder, or hold an absolute path, and the
 * table of cases covers these three outcomes for the one key DESKTOP. A second test reads a whole
 * file and compares the full map, so keys that should not be there show up too.
 */
#include "shell/UserDirs.h"

#include <gtest/gtest.h>

using shell::parseUserDirs;
using shell::UserDirMap;

namespace {

struct Case {
    const char *what;
    // A std::string, so that a row can hold a NUL. That row passes its length, 22, because the
    // constructor would otherwise stop at the NUL: 16 bytes up to and including the '=', then 6
    // for the two quotes, the slash, a, NUL and b.
    std::string text;
    std::string home;
    // DESKTOP's outcome: not present, present without a folder, or this path.
    enum { Absent, NoFolder, Path } outcome;
    // Only the Path outcome reads this; the default lets the other rows leave it out.
    std::string path = {};
};

// The outcomes of one key for one file; the whole table runs through the same reader.
const Case kCases[] = {
    {"plain $HOME value", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u", Case::Path, "/home/u/Desktop"},
    {"absolute value", "XDG_DESKTOP_DIR=\"/srv/desk\"", "/home/u", Case::Path, "/srv/desk"},
    {"blanks around key and =", "  \tXDG_DESKTOP_DIR \t=  \"$HOME/D\"", "/home/u", Case::Path, "/home/u/D"},
    {"$HOME alone disables", "XDG_DESKTOP_DIR=\"$HOME\"", "/home/u", Case::NoFolder},
    {"$HOME/ is home too: disabled", "XDG_DESKTOP_DIR=\"$HOME/\"", "/home/u", Case::NoFolder},
    {"absolute home path: disabled", "XDG_DESKTOP_DIR=\"/home/u//\"", "/home/u", Case::NoFolder},
    {"last valid line wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", "/home/u", Case::Path,
     "/home/u/B"},
    {"disabled, then set", "XDG_DESKTOP_DIR=\"$HOME\"\nXDG_DESKTOP_DIR=\"/x\"", "/home/u", Case::Path, "/x"},
    {"invalid line after a valid one", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"rel\"", "/home/u", Case::Path,
     "/home/u/A"},
    {"escaped quote and backslash", R"(XDG_DESKTOP_DIR="$HOME/a\"b\\c")", "/home/u", Case::Path, "/home/u/a\"b\\c"},
    {"escaped ordinary char", R"(XDG_DESKTOP_DIR="/a\bc")", "/home/u", Case::Path, "/abc"},
    {"first unescaped quote ends", R"(XDG_DESKTOP_DIR="/a" "/b")", "/home/u", Case::Path, "/a"},
    {"trailing slashes go", "XDG_DESKTOP_DIR=\"$HOME/Desk///\"", "/home/u", Case::Path, "/home/u/Desk"},
    {"root stays", "XDG_DESKTOP_DIR=\"///\"", "/home/u", Case::Path, "/"},
    {"home is the root", "XDG_DESKTOP_DIR=\"$HOME/Desk\"", "/", Case::Path, "/Desk"},
    {"CRLF: quote still closes", "XDG_DESKTOP_DIR=\"/d\"\r\n", "/home/u", Case::Path, "/d"},
    {"invalid UTF-8 kept as bytes", "XDG_DESKTOP_DIR=\"$HOME/\xFF\xFE\"", "/home/u", Case::Path,
     "/home/u/\xFF\xFE"},
    {"$HOME value, home unknown", "XDG_DESKTOP_DIR=\"/a\"\nXDG_DESKTOP_DIR=\"$HOME/D\"", "", Case::NoFolder},
    {"absolute value, home unknown", "XDG_DESKTOP_DIR=\"/a\"", "", Case::Path, "/a"},
    // Lines that must be skipped.
    {"relative", "XDG_DESKTOP_DIR=\"Desktop\"", "/home/u", Case::Absent},
    {"tilde", "XDG_DESKTOP_DIR=\"~/Desktop\"", "/home/u", Case::Absent},
    {"braced variable", "XDG_DESKTOP_DIR=\"${HOME}/Desktop\"", "/home/u", Case::Absent},
    {"$HOMEX is not $HOME", "XDG_DESKTOP_DIR=\"$HOMEX/a\"", "/home/u", Case::Absent},
    {"escaped $ is literal", R"(XDG_DESKTOP_DIR="\$HOME/a")", "/home/u", Case::Absent},
    {"empty value", "XDG_DESKTOP_DIR=\"\"", "/home/u", Case::Absent},
    {"unquoted", "XDG_DESKTOP_DIR=$HOME/Desktop", "/home/u", Case::Absent},
    {"unbalanced quote", "XDG_DESKTOP_DIR=\"$HOME/Desktop", "/home/u", Case::Absent},
    {"escaped closing quote", R"(XDG_DESKTOP_DIR="/a\")", "/home/u", Case::Absent},
    {"backslash at the end", "XDG_DESKTOP_DIR=\"/a\\", "/home/u", Case::Absent},
    {"comment", "# XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "/home/u", Case::Absent},
    {"export prefix", "export XDG_DESKTOP_DIR=\"/a\"", "/home/u", Case::Absent},
    {"lower-case key", "xdg_desktop_dir=\"/a\"", "/home/u", Case::Absent},
    {"key without _DIR", "XDG_DESKTOP=\"/a\"", "/home/u", Case::Absent},
    {"NUL inside the value", std::string("XDG_DESKTOP_DIR=\"/a\0b\"", 22), "/home/u", Case::Absent},
    {"no = sign", "XDG_DESKTOP_DIR \"/a\"", "/home/u", Case::Absent},
    {"huge line", "XDG_DESKTOP_DIR=\"/" + std::string(1 << 20, 'a'), "/home/u", Case::Absent},
};

} // namespace

TEST(UserDirs, ReadsEachLineByTheRules)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        // A skipped line leaves an earlier value alone, while a valid one replaces it: $HOME/A
        // followed by rel stays /home/u/A, but /a followed by $HOME/D with no known home ends as
        // present without a folder. Trailing slashes do not count when a value is compared with
        // home, so /home/u// is disabled, while /// is cut down to /.
        const UserDirMap dirs = parseUserDirs(c.text, c.home);
        const auto found = dirs.find("DESKTOP");
        switch (c.outcome) {
        case Case::Absent:
            EXPECT_EQ(found, dirs.end());
            break;
        case Case::NoFolder:
            // The iterator is dereferenced next, so a missing key has to end the test here; the
            // rows after it are then not run.
            ASSERT_NE(found, dirs.end());
            EXPECT_FALSE(found->second);
            break;
        case Case::Path:
            ASSERT_NE(found, dirs.end());
            // An optional without a value never equals a string, so this fails for a disabled key
            // as well.
            EXPECT_EQ(found->second, c.path);
            break;
        }
        // Whatever the file says, nothing relative ever comes out.
        for (const auto &[key, value] : dirs) {
            // The loop looks at every key, not just DESKTOP; disabled ones have no value to look
            // at.
            if (value) {
                EXPECT_EQ(value->front(), '/') << key;
            }
        }
    }
}

TEST(UserDirs, ReadsAWholeFileAsXdgUserDirsWritesIt)
{
    // The literal is split after \xB6 because f is a hex digit and would be read as part of the
    // escape. The last line has no newline and must still count.
    const std::string text = "# This file is written by xdg-user-dirs-update\n"
                              "# If you want to change or add directories, just edit the line you're\n"
                              "\n"
                              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                              "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                              "XDG_TEMPLATES_DIR=\"$HOME/\"\n"
                              "XDG_PUBLICSHARE_DIR=\"/srv/\xC3\xB6""ffentlich\"\n"
                              "XDG_MUSIC_DIR=\"$HOME/Musik\"";
    const UserDirMap expected = {
        {"DESKTOP", "/home/u/Schreibtisch"},
        {"DOWNLOAD", "/home/u/Downloads"},
        {"TEMPLATES", std::nullopt},
        {"PUBLICSHARE", "/srv/\xC3\xB6""ffentlich"},
        {"MUSIC", "/home/u/Musik"},
    };
    EXPECT_EQ(parseUserDirs(text, "/home/u"), expected);
}
