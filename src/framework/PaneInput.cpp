#include "framework/PaneInput.h"

#include <algorithm>
#include <utility>

namespace framework {
namespace {

PaneActionWatcher &watcher()
{
    static PaneActionWatcher installed;
    return installed;
}

PaneKeyRule take(TPaneAction action)
{
    return {true, action};
}

} // namespace

PaneKeyRule paneKeyRule(TPaneKind pane, TKey key, TShiftState shift, bool autoNavigate)
{
    const bool plain = !shift.Ctrl && !shift.Shift && !shift.Alt;
    // AltGr arrives as Ctrl+Alt: it types a character, it is no command.
    const bool ctrlAlone = shift.Ctrl && !shift.Shift && !shift.Alt;
    const bool shiftAlone = shift.Shift && !shift.Ctrl && !shift.Alt;
    switch (key) {
    case TKey::F2:
        // Taken with a modifier too: a native view would start its own edit.
        return take(plain ? TPaneAction::Rename : TPaneAction::None);
    case TKey::C:
        return ctrlAlone ? take(TPaneAction::Copy) : PaneKeyRule{};
    case TKey::X:
        return ctrlAlone ? take(TPaneAction::Cut) : PaneKeyRule{};
    case TKey::V:
        return ctrlAlone ? take(TPaneAction::Paste) : PaneKeyRule{};
    case TKey::Delete:
        return plain ? take(TPaneAction::MoveToTrash) : PaneKeyRule{};
    case TKey::F10:
        return shiftAlone ? take(TPaneAction::Menu) : PaneKeyRule{};
    case TKey::Menu:
        return take(TPaneAction::Menu);
    default:
        break;
    }
    if (pane != TPaneKind::List)
        return {};
    switch (key) {
    case TKey::Enter:
        if (shift.Alt)
            return take(TPaneAction::Properties);
        return take(autoNavigate ? TPaneAction::Open : TPaneAction::None);
    case TKey::Backspace:
        return take(autoNavigate ? TPaneAction::OpenParent : TPaneAction::None);
    case TKey::F5:
        return take(TPaneAction::Refresh);
    default:
        return {};
    }
}

TItemCommand itemCommandOf(TPaneAction action)
{
    switch (action) {
    case TPaneAction::Cut:
        return TItemCommand::Cut;
    case TPaneAction::Paste:
        return TItemCommand::Paste;
    case TPaneAction::MoveToTrash:
        return TItemCommand::MoveToTrash;
    default:
        return TItemCommand::Copy;
    }
}

TPoint keyboardMenuPoint(const TRect &itemOnScreen)
{
    const int in = std::max(0, std::min(itemOnScreen.Height, itemOnScreen.Width) / 2);
    return {itemOnScreen.Left + in, itemOnScreen.Top + std::max(0, itemOnScreen.Height) / 2};
}

void setPaneActionWatcher(PaneActionWatcher installed)
{
    watcher() = std::move(installed);
}

bool paneActionWatched(const PaneActionSeen &seen)
{
    const PaneActionWatcher &installed = watcher();
    return installed && installed(seen);
}

} // namespace framework
