/*
 * Keeps a combo box's texts, their objects and its state (current index and field) and tells the
 * peer of each change. What the user does comes in through the native methods; keys and edits go
 * through comboKey and comboFieldEdited, whose outcome apply() shows and, if it counts as a
 * change, reports through OnChange. Calls from the program go to show() directly and fire nothing.
 * texts_, objects_ and the peer's list must keep the same order, or indexes would point to
 * different entries.
 */
#include "framework/TComboBox.h"

#include "framework/Exception.h"
#include "framework/ItemTextOrder.h"
#include "framework/Peers.h"

#include <algorithm>
#include <cstdint>

namespace framework {

TComboBox::TComboBox(TWinControl *parent)
    : TWinControl(parent)
{
    setTabStop(true);
    setColor(clWindow);
    attachPeer(backend::createComboBoxPeer(*this));
}

TComboBox::~TComboBox()
{
    // The peer was made with a reference to this object, so it goes before the members do.
    destroyPeer();
}

ComboBoxPeer *TComboBox::comboPeer() const
{
    return static_cast<ComboBoxPeer *>(peer());
}

void TComboBox::setDropDownCount(int count)
{
    dropDownCount_ = std::max(1, count);
    comboPeer()->setDropDownCount(dropDownCount_);
}

void TComboBox::clearItems()
{
    texts_.clear();
    objects_.clear();
    comboPeer()->clearItems();
    // The field's text outlives the list: it is written back once the peer has no current item.
    state_.index = -1;
    comboPeer()->setCurrentItem(-1);
    comboPeer()->setField(state_.field);
}

int TComboBox::addItem(const std::string &text)
{
    auto at = texts_.size();
    if (sorted_) {
        // The place is behind all equal texts, so duplicates keep the order they were added in.
        const auto place = std::upper_bound(texts_.begin(), texts_.end(), text, [](const std::string &a, const std::string &b) {
            return compareItemText(a, b) < 0;
        });
        at = static_cast<std::size_t>(place - texts_.begin());
    }
    if (texts_.size() >= static_cast<std::size_t>(INT32_MAX))
        throw EInsertError::cannotInsert();
    texts_.insert(texts_.begin() + static_cast<std::ptrdiff_t>(at), text);
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(at), 0);
    const int position = static_cast<int>(at);
    comboPeer()->insertItem(position, text);
    // An entry inserted at or before the current one pushes it down: with index 2, an insertion at
    // 1 or 2 makes it 3. An index of -1 is below every position and stays.
    if (state_.index >= position) {
        ++state_.index;
        comboPeer()->setCurrentItem(state_.index);
    }
    return position;
}

void TComboBox::setItemObject(int index, std::intptr_t value)
{
    if (index < 0 || index >= itemCount())
        throw EListError::indexOutOfRange(index);
    objects_[static_cast<std::size_t>(index)] = value;
}

std::intptr_t TComboBox::itemObject(int index) const
{
    if (index < 0 || index >= itemCount())
        throw EListError::indexOutOfRange(index);
    return objects_[static_cast<std::size_t>(index)];
}

int TComboBox::indexOf(const std::string &text) const
{
    const auto at = std::find(texts_.begin(), texts_.end(), text);
    return at == texts_.end() ? -1 : static_cast<int>(at - texts_.begin());
}

void TComboBox::setItemIndex(int index)
{
    // An index outside the list clears the field as well as the current entry; a valid one puts
    // the caret behind the text with nothing selected.
    if (index < 0 || index >= itemCount())
        show({-1, {}});
    else
        show({index, {texts_[static_cast<std::size_t>(index)], static_cast<int>(texts_[static_cast<std::size_t>(index)].size()), 0, false}});
}

void TComboBox::setText(const std::string &text)
{
    // The current index stays, whether or not the text matches its entry.
    show({state_.index, {text, static_cast<int>(text.size()), 0, false}});
}

void TComboBox::show(const ComboState &state)
{
    // Compared before state_ is overwritten. The field is set last, so its text and selection
    // stand whatever setting the current item does to them.
    const bool indexChanged = state.index != state_.index;
    state_ = state;
    if (indexChanged)
        comboPeer()->setCurrentItem(state_.index);
    comboPeer()->setField(state_.field);
}

void TComboBox::apply(const ComboOutcome &outcome)
{
    show(outcome.state);
    if (outcome.changed)
        fire(OnChange, this);
}

bool TComboBox::nativeKey(TKey key, TShiftState shift, const std::string &typed, const TComboField &fieldNow)
{
    // Taken over first, so the key is judged by what the field holds now; it is kept even when the
    // key is not handled.
    state_.field = fieldNow;
    const std::optional<ComboOutcome> outcome = comboKey(texts_, state_, key, shift, typed, dropDownCount_);
    if (!outcome)
        return false;
    apply(*outcome);
    return true;
}

void TComboBox::nativeFieldEdited(const TComboField &edited)
{
    apply(comboFieldEdited(texts_, state_, edited));
}

void TComboBox::nativeItemPicked(int index)
{
    if (index < 0 || index >= itemCount())
        return;
    const std::string &name = texts_[static_cast<std::size_t>(index)];
    // Picking the entry that is current already shows its name again, and changes nothing.
    apply({{index, {name, 0, static_cast<int>(name.size()), false}}, index != state_.index});
}

void TComboBox::nativeWheel(int steps)
{
    if (steps == 0)
        return;
    // The steps run on a copy, one arrow key each, so a turn of three steps is shown once and
    // fires OnChange at most once. state_ keeps the old index for the comparison at the end.
    ComboState state = state_;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (auto outcome = comboKey(texts_, state, steps > 0 ? TKey::Down : TKey::Up, {}, {}, dropDownCount_))
            state = outcome->state;
    }
    apply({state, state.index != state_.index});
}

void TComboBox::nativeFocusIn(TFocusReason reason)
{
    // A click sets its own caret, which selecting the whole text would undo.
    if (reason == TFocusReason::Mouse)
        return;
    state_.field = comboPeer()->field();
    state_.field.selectionStart = 0;
    state_.field.selectionLength = static_cast<int>(state_.field.text.size());
    state_.field.caretAtStart = false;
    comboPeer()->setField(state_.field);
}

} // namespace framework
