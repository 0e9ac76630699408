// The selector: an editable drop-down list, optionally sorted, that completes typed text to its
// entries, with an integer stored beside each entry. OnChange runs for the user's changes only
// (ComboBoxRules.h tells which), never when code sets the index or fills the list. Coming in
// other than by a click selects the whole text, as the system's combo box does.
#pragma once

#include "framework/ComboBoxRules.h"
#include "framework/TControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace framework {

class ComboBoxPeer;

class TComboBox : public TWinControl
{
public:
    explicit TComboBox(TWinControl *parent);
    ~TComboBox() override;

    void setSorted(bool sorted) { sorted_ = sorted; }
    int DropDownCount() const { return dropDownCount_; }
    void setDropDownCount(int count);

    // Empties the list; the text field keeps its text, and no entry is current.
    void clearItems();
    // Inserts at the sorted place (after entries that compare equal) or at the end, and returns
    // the position. Neither the current entry (beyond moving along) nor the field changes.
    int addItem(const std::string &text);
    void setItemObject(int index, std::intptr_t value); // EListError when there is no such entry
    std::intptr_t itemObject(int index) const;          // EListError when there is no such entry
    int itemCount() const { return static_cast<int>(texts_.size()); }
    const std::string &itemText(int index) const { return texts_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string> &itemTexts() const { return texts_; }
    // The first entry whose text equals text byte for byte; -1 for none.
    int indexOf(const std::string &text) const;

    // The current entry, -1 for none.
    int ItemIndex() const { return state_.index; }
    // Makes an entry current and shows its text; an index outside the list leaves none current
    // and an empty field. Raises no OnChange.
    void setItemIndex(int index);

    const std::string &Text() const { return state_.field.text; }
    // Sets the field's text, the caret behind it; the current entry stays. Raises no OnChange.
    void setText(const std::string &text);
    const TComboField &field() const { return state_.field; }

    TNotifyEvent OnChange;

    // For the backend: a key on the field or on the dropped-down list; false when the rules
    // leave it to the native control. fieldNow is the field as the user left it.
    bool nativeKey(TKey key, TShiftState shift, const std::string &typed, const TComboField &fieldNow);
    // For the backend: the user changed the field in a way the rules did not (Delete, cut,
    // paste, undo, input methods).
    void nativeFieldEdited(const TComboField &edited);
    // For the backend: an entry picked in the dropped-down list, or stepped to with the wheel.
    void nativeItemPicked(int index);
    void nativeWheel(int steps); // positive: towards the end
    void nativeFocusIn(TFocusReason reason);

private:
    ComboBoxPeer *comboPeer() const;
    // Shows a state the framework decided and raises OnChange where it says so.
    void apply(const ComboOutcome &outcome);
    void show(const ComboState &state);

    bool sorted_ = false;
    int dropDownCount_ = 8;
    std::vector<std::string> texts_;
    std::vector<std::intptr_t> objects_;
    ComboState state_;
};

} // namespace framework
