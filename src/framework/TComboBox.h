// The selector: an editable drop-down list, sorted, auto-completing, with an integer stored
// beside each entry. OnChange runs for the user's changes only, never when code sets the index.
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
    void clearItems();
    int addItem(const QString &text); // inserts at the sorted place; returns the position
    void setItemObject(int index, std::intptr_t value);
    std::intptr_t itemObject(int index) const; // EListError when there is no such entry
    int itemCount() const { return count(); }

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index); // raises no OnChange

    // The list control's comparison: case aside, '_' before digits and letters, a name before
    // every longer name that begins with it; the same in every locale.
    static int compareItemText(const QString &a, const QString &b);

    TNotifyEvent OnChange;

private:
    bool sorted_ = false;
};

} // namespace framework
