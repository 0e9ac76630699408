// What the file list's change event tells: the row concerned and the kind of change.
#pragma once

#include "framework/Events.h"

#include <functional>

namespace framework {

enum class TItemChange { ctText, ctImage, ctState };

// A row of the file list, by position; valid only during the event that hands it out.
class TListItem
{
public:
    explicit TListItem(int index)
        : index_(index)
    {
    }
    int index() const { return index_; }

private:
    int index_;
};

using TLVChangeEvent = std::function<void(TObject *Sender, TListItem *Item, TItemChange Change)>;

} // namespace framework
