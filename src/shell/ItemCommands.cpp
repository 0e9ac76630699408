#include "shell/ItemCommands.h"

#include <algorithm>

namespace shell {

const ItemCommandEntry *ItemCommands::entry(unsigned id) const
{
    if (id == 0)
        return nullptr;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const ItemCommandEntry &entry) { return entry.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

const ItemCommandEntry *ItemCommands::entryOf(CommandRole role) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [role](const ItemCommandEntry &entry) {
        return !entry.separator && entry.role == role;
    });
    return found == entries_.end() ? nullptr : &*found;
}

void ItemCommands::takeAnswers(const ItemCommandAnswers &answers)
{
    for (ItemCommandEntry &entry : entries_) {
        if (std::find(answers.enabled.begin(), answers.enabled.end(), entry.id) != answers.enabled.end())
            entry.enabled = true;
    }
}

bool ItemCommands::handleMenuMessage(unsigned, std::uintptr_t, std::intptr_t, std::intptr_t &)
{
    return false;
}

bool ItemCommands::applies(CommandRole role) const
{
    const ItemCommandEntry *found = entryOf(role);
    return found && found->enabled;
}

} // namespace shell
