// What the user's keys do to an editable combo box: completion of typed text to an entry, the
// arrow keys, Backspace, and which of them raise the change event. Pure rules over the box's
// entries and field; TComboBox applies them and each backend only reports the keys.
//
// - Up, Down, Page Up, Page Down: the entry before, after, or a page of entries away becomes
//   current (from no entry: the first), its whole name selected; a change when the current entry
//   changed. With no entries nothing happens.
// - A printable character: the typed text is the field's text in front of the selection (or the
//   caret) followed by the character. When some entry begins with it, letter case aside, the
//   first such entry in list order becomes current and the field shows the typed text followed
//   by the rest of that entry's name, selected from the end back to the typed text; a change when
//   the current entry changed. Otherwise the character replaces the selection as usual, no entry
//   is current, and a change is raised.
// - Backspace removes the selection, or else the character in front of the caret; whenever the
//   field held text, no entry is current afterwards and a change is raised.
// - Any other edit of the text (Delete, cut, paste, undo, input methods): the current entry is the
//   first whose name equals the new text, letter case aside, or none; a change is raised.
// - Keys with Ctrl, Alt or the system key (shortcuts, the list's Alt+Down) are not the rules'
//   (Ctrl and Alt together are AltGr, which types characters); nor are Tab, Escape and Enter.
#pragma once

#include "framework/Peers.h"
#include "framework/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct ComboState {
    int index = -1; // the current entry, -1 for none
    TComboField field;
};

struct ComboOutcome {
    ComboState state;
    bool changed = false; // raise the change event
};

// The rules' answer to one key, or nullopt when the key is not theirs (the native control
// handles it). typed holds the characters the key types (empty for keys that type none).
std::optional<ComboOutcome> comboKey(const std::vector<std::string> &entries, const ComboState &state, TKey key,
                                     TShiftState shift, std::string_view typed, int pageSize);

// The field after an edit the rules did not make.
ComboOutcome comboFieldEdited(const std::vector<std::string> &entries, const ComboState &state,
                              const TComboField &edited);

// The index of the first entry that begins with prefix (or equals text), letter case aside; -1
// for none.
int firstEntryStartingWith(const std::vector<std::string> &entries, std::string_view prefix);
int firstEntryEqualTo(const std::vector<std::string> &entries, std::string_view text);

// Whether every character of text is printable (no control characters).
bool isPrintable(std::string_view text);

} // namespace framework
