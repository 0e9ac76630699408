// The folder tree's path setter, for every toolkit's tests. Each case builds the same small tree
// in a temporary folder, may load the tree and navigate first, makes the linked list show
// another folder (so a test sees whether the setter touched it), hands one text to the setter
// and compares the outcome.
//
// Texts: a leading '@' stands for the temporary folder's path, and '/' for the system's
// separator. Folders are relative to the temporary folder and use '/'.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sharedcases {

// The tree every case starts from: folders end in '/'. ".hidden" is hidden on every system (by
// its name on Linux, by its attribute on Windows); "locked" can be passed through but not read,
// where the system's permissions allow a test to make it so.
inline const std::vector<std::string> kPathSetterTree = {"a/b/c/", "a/sib/", ".hidden/inner/", "file.txt", "locked/in/"};

enum class PathOutcome {
    SelectsIt,     // the node of `selects` is selected, its ancestors expanded; the list shows it
    Nothing,       // neither the selection nor the list changes
    NoNodeNoError, // no node is selected, the list keeps its folder, nothing is raised
    InvalidPath,   // EInvalidPath with the text as handed in; nothing changes
};

struct PathSetterCase {
    const char *what;
    bool load;                 // the tree's loaded() before the call
    const char *navigateFirst; // a folder set first, or nullptr
    const char *text;
    PathOutcome outcome;
    const char *selects;       // SelectsIt: the folder
    bool needsLockedFolder = false;
};

// A case by its description in a test's name and messages.
inline void PrintTo(const PathSetterCase &c, std::ostream *out)
{
    *out << c.what;
}

inline const std::vector<PathSetterCase> &pathSetterCases()
{
    using O = PathOutcome;
    static const std::vector<PathSetterCase> cases = {
        {"a folder deep down", true, nullptr, "@/a/b/c/", O::SelectsIt, "a/b/c"},
        {"no trailing separator", true, nullptr, "@/a/b", O::SelectsIt, "a/b"},
        {"from one folder to another", true, "a/b/c", "@/a/sib/", O::SelectsIt, "a/sib"},
        {"a hidden folder is found", true, nullptr, "@/.hidden/inner/", O::SelectsIt, ".hidden/inner"},
        {"already there", true, "a/b", "@/a/b/", O::Nothing, nullptr},
        {"already there, spelt otherwise", true, "a/b", "@//a/./b/c/..", O::Nothing, nullptr},
        {"still being loaded", false, nullptr, "@/a/", O::Nothing, nullptr},
        {"still being loaded, bad path", false, nullptr, "@/missing/", O::Nothing, nullptr},
        {"a file has no node", true, nullptr, "@/file.txt", O::NoNodeNoError, nullptr},
        {"behind an unreadable folder", true, nullptr, "@/locked/in/", O::NoNodeNoError, nullptr, true},
        {"missing folder", true, "a", "@/missing/", O::InvalidPath, nullptr},
        {"missing folder below a file", true, nullptr, "@/file.txt/x/", O::InvalidPath, nullptr},
        {"relative path", true, nullptr, "relative/path/", O::InvalidPath, nullptr},
        {"empty text", true, nullptr, "", O::InvalidPath, nullptr},
    };
    return cases;
}

} // namespace sharedcases
