// The file list's keys, for every toolkit's tests. Each case starts from the same small tree in a
// temporary folder, shows one of its folders in the list with one row made current and selected,
// presses one key on the list (no name being edited), and compares where the list is then.
// Folders are relative to the tree's root ("" is the root itself).
#pragma once

#include "framework/Types.h"

#include <string>
#include <vector>

namespace sharedcases {

// The tree every case starts from: folders end in '/'.
inline const std::vector<std::string> kListKeyTree = {
    "outer/", "outer/inner/", "outer/inner/deep.txt", "outer/file.txt", "top.txt",
};

struct ListKeyCase {
    const char *what;
    bool autoNavigate;
    std::string folder;     // shown first
    std::string current;    // the row made current and selected first; empty: none
    framework::TKey key;
    framework::TShiftState shift;
    std::string folderAfter;  // the list's folder afterwards
    std::string currentAfter; // its current row afterwards (selected too); empty: not checked
    bool propertiesShown;     // the action row's properties came up
    bool renameStarted;       // the action row's name is being edited
};

inline const std::vector<ListKeyCase> &listKeyCases()
{
    using framework::TKey;
    static const std::vector<ListKeyCase> cases = {
        {"Enter opens a folder", true, "", "outer", TKey::Enter, {}, "outer", "", false, false},
        {"Enter opens a folder deeper down", true, "outer", "inner", TKey::Enter, {}, "outer/inner", "", false, false},
        {"Enter without AutoNavigate opens nothing", false, "", "outer", TKey::Enter, {}, "", "outer", false, false},
        {"Backspace goes to the parent, the folder left current", true, "outer/inner", "deep.txt", TKey::Backspace, {},
         "outer", "inner", false, false},
        {"Backspace without AutoNavigate stays", false, "outer/inner", "deep.txt", TKey::Backspace, {}, "outer/inner",
         "deep.txt", false, false},
        {"F5 reads again and keeps the current row", true, "outer", "file.txt", TKey::F5, {}, "outer", "file.txt",
         false, false},
        {"F2 starts renaming the current row", true, "outer", "file.txt", TKey::F2, {}, "outer", "file.txt", false,
         true},
        {"Alt+Enter shows the properties", true, "outer", "file.txt", TKey::Enter, {false, false, true}, "outer",
         "file.txt", true, false},
        {"Alt+Enter shows them without AutoNavigate too", false, "outer", "inner", TKey::Enter, {false, false, true},
         "outer", "inner", true, false},
    };
    return cases;
}

} // namespace sharedcases
