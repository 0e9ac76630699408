// The selector: an editable drop-down list, optionally sorted, that completes typed text to its
// entries, with an integer stored beside each entry. OnChange runs for the user's changes only,
// never when code sets the index or fills the list.
//
// What the user's actions do:
// - picking an entry in the dropped-down list, the arrow keys (also while the list is dropped
//   down) and the mouse wheel: the entry becomes current; OnChange when the current entry
//   changed;
// - a printable character: the typed text is the text in front of the selection (or of the
//   caret) followed by the character. When some entry begins with it, letter case aside, the
//   first such entry in list order becomes current and the field shows the typed text followed
//   by the rest of that entry's name, selected; OnChange when the current entry changed.
//   Otherwise the character goes in as usual, no entry is current, and OnChange runs;
// - Backspace removes the selection, or else the character in front of the caret; whenever the
//   field held text, no entry is current afterwards and OnChange runs;
// - every other edit of the text (Delete, cut, paste, undo, input methods): the current entry is
//   the first whose name equals the new text, letter case aside, or none; OnChange runs;
// - Tab, Escape and Enter change nothing; coming in by Tab selects the whole text.
#pragma once

#include "framework/Events.h"

#include <QComboBox>

#include <cstdint>

namespace framework {

class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    void setSorted(bool sorted) { sorted_ = sorted; }
    bool sorted() const { return sorted_; }

    // Empties the list; the text field keeps its text.
    void clearItems();
    // Inserts at the sorted place (or at the end) and returns the position. Adding changes
    // neither the current entry (beyond moving it along) nor the text field.
    int addItem(const QString &text);
    void setItemObject(int index, std::intptr_t value);   // EListError when there is no such entry
    std::intptr_t itemObject(int index) const;            // EListError when there is no such entry
    int itemCount() const { return count(); }

    // The current entry, -1 for none.
    int itemIndex() const { return currentIndex(); }
    // Makes an entry current and shows its text; an index outside the list leaves none current
    // and an empty field. Raises no OnChange.
    void setItemIndex(int index);

    // The list control's comparison: case aside, other characters before digits before letters
    // (so '_' before both), a name before every longer name that begins with it; the same in
    // every locale.
    static int compareItemText(const QString &a, const QString &b);

    TNotifyEvent OnChange;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    bool moveCurrent(int key);
    void typeText(const QString &characters);
    void backspace();
    void textEditedByUser(const QString &text);
    // Change the current entry without raising anything: with the given field text, or with the
    // field, caret and selection as they are.
    void setIndexAndText(int index, const QString &text);
    void setIndexKeepingText(int index);
    int firstEntryStartingWith(const QString &prefix) const;
    int firstEntryEqualTo(const QString &text) const;
    void changed();

    bool sorted_ = false;
};

} // namespace framework
