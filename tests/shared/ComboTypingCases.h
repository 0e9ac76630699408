// What typing does to the selector, one case per row, for every toolkit's tests: a sorted box of
// eight catalogue names that has the focus; an entry is made current (its name all selected),
// the caret is placed, keys are pressed; then the field, its selection, the current entry and
// the entry seen by each change event are compared.
#pragma once

#include "framework/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharedcases {

struct ComboEntry {
    const char *name;
    int number;
};

// Added in this order; sorted they stand at the index in the comment.
inline const std::vector<ComboEntry> kComboEntries = {
    {"CSIDL_WINDOWS", 36},           // 7
    {"CSIDL_ADMINTOOLS", 48},        // 0
    {"CSIDL_SYSTEMX86", 41},         // 6
    {"CSIDL_COMMON_ADMINTOOLS", 47}, // 2
    {"CSIDL_SYSTEM", 37},            // 5
    {"CSIDL_ALTSTARTUP", 29},        // 1
    {"CSIDL_PROGRAMS", 2},           // 4
    {"CSIDL_PROGRAM_FILES", 38},     // 3
};
inline constexpr int kAdminTools = 0, kAltStartup = 1, kCommonAdminTools = 2, kProgramFiles = 3, kPrograms = 4,
                     kSystem = 5, kSystemX86 = 6, kWindows = 7;

// One key as the user presses it: a key the rules know by name, or TKey::Other with the
// characters it types.
struct KeyStroke {
    framework::TKey key = framework::TKey::Other;
    std::string typed;
    framework::TShiftState shift;
};
using Keys = std::vector<KeyStroke>;

// One stroke per character of text (plain ASCII, no shift needed beyond what the text says).
inline Keys typing(std::string_view text)
{
    Keys keys;
    for (char c : text)
        keys.push_back({framework::TKey::Other, std::string(1, c), {}});
    return keys;
}
inline Keys press(framework::TKey key, int times = 1)
{
    return Keys(static_cast<std::size_t>(times), KeyStroke{key, {}, {}});
}
inline Keys operator+(Keys first, const Keys &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Where the caret stands before the keys: the whole text selected, at the end, or before the
// character at position.
struct Caret {
    enum Kind { WholeSelected, AtEnd, At } kind = WholeSelected;
    int position = 0;
};
inline constexpr Caret kWholeSelected{Caret::WholeSelected, 0};
inline constexpr Caret kCaretAtEnd{Caret::AtEnd, 0};
inline constexpr Caret caretAt(int position)
{
    return {Caret::At, position};
}

struct ComboTypingCase {
    const char *what;
    int start;                           // the entry made current first
    Caret caret;                         // then the caret or selection
    Keys keys;                           // then these keys
    std::string field;                   // the field's text afterwards
    std::optional<std::string> selected; // its selected text; not checked where the focus left
    int index;                           // the current entry afterwards
    std::vector<int> changes;            // the current entry as each change event saw it
};

inline const std::vector<ComboTypingCase> &comboTypingCases()
{
    using framework::TKey;
    static const std::vector<ComboTypingCase> cases = {
        {"capitals over a selected whole text", kAdminTools, kWholeSelected, typing("CSIDL_W"),
         "CSIDL_WINDOWS", "INDOWS", kWindows, {kWindows}},
        {"the typed text keeps its case, the rest is the entry's", kAdminTools, kWholeSelected, typing("csidl_w"),
         "csidl_wINDOWS", "INDOWS", kWindows, {kWindows}},
        {"earlier characters change the entry on their way", kWindows, kWholeSelected, typing("CSIDL_S"),
         "CSIDL_SYSTEM", "YSTEM", kSystem, {kAdminTools, kSystem}},
        {"the first entry in list order wins", kAdminTools, kWholeSelected, typing("CSIDL_SYSTEMX"),
         "CSIDL_SYSTEMX86", "86", kSystemX86, {kSystem, kSystemX86}},
        {"the underscore sorts before letters", kAdminTools, kWholeSelected, typing("CSIDL_PROGRAM"),
         "CSIDL_PROGRAM_FILES", "_FILES", kProgramFiles, {kProgramFiles}},
        {"no entry begins with the text", kAdminTools, kWholeSelected, typing("CSIDL_Q"),
         "CSIDL_Q", "", -1, {-1}},
        {"every unmatched character raises the event", kAdminTools, kWholeSelected, typing("CSIDL_QQ"),
         "CSIDL_QQ", "", -1, {-1, -1}},
        {"completion drops the text behind the caret", kAdminTools, caretAt(6), typing("W"),
         "CSIDL_WINDOWS", "INDOWS", kWindows, {kWindows}},
        {"an unmatched character goes in at the caret", kAdminTools, caretAt(6), typing("Q"),
         "CSIDL_QADMINTOOLS", "", -1, {-1}},
        {"Backspace removes the selection", kAdminTools, kWholeSelected, press(TKey::Backspace),
         "", "", -1, {-1}},
        {"Backspace removes the character before the caret", kAdminTools, kCaretAtEnd, press(TKey::Backspace),
         "CSIDL_ADMINTOOL", "", -1, {-1}},
        {"Backspace at the start leaves no entry all the same", kAdminTools, caretAt(0), press(TKey::Backspace),
         "CSIDL_ADMINTOOLS", "", -1, {-1}},
        {"Backspace after a completion removes the completed rest", kAdminTools, kWholeSelected,
         typing("CSIDL_W") + press(TKey::Backspace), "CSIDL_W", "", -1, {kWindows, -1}},
        {"Delete is an edit of its own", kAdminTools, kWholeSelected, press(TKey::Delete),
         "", "", -1, {-1}},
        {"Delete with nothing behind the caret changes nothing", kAdminTools, kCaretAtEnd, press(TKey::Delete),
         "CSIDL_ADMINTOOLS", "", kAdminTools, {}},
        {"Escape changes nothing", kAdminTools, kWholeSelected, press(TKey::Escape),
         "CSIDL_ADMINTOOLS", "CSIDL_ADMINTOOLS", kAdminTools, {}},
        {"Tab changes nothing", kAdminTools, kWholeSelected, press(TKey::Tab),
         "CSIDL_ADMINTOOLS", std::nullopt, kAdminTools, {}},
        {"arrow keys step through the list", kAdminTools, kWholeSelected, press(TKey::Down, 2),
         "CSIDL_COMMON_ADMINTOOLS", "CSIDL_COMMON_ADMINTOOLS", kCommonAdminTools, {kAltStartup, kCommonAdminTools}},
        {"Up on the first entry changes nothing", kAdminTools, kWholeSelected, press(TKey::Up),
         "CSIDL_ADMINTOOLS", "CSIDL_ADMINTOOLS", kAdminTools, {}},
        {"Down on the last entry changes nothing", kWindows, kWholeSelected, press(TKey::Down),
         "CSIDL_WINDOWS", "CSIDL_WINDOWS", kWindows, {}},
    };
    return cases;
}

} // namespace sharedcases
