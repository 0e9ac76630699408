/*
 * Passes a paste's destination from a worker to the GUI thread: the disk is asked with the mutex
 * free, then the result and its done flag are published under one lock.
 */
#include "framework/PasteTarget.h"

#include "framework/PaneCommands.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"

#include <exception>

namespace framework {

void PasteTarget::answer(const shell::ItemIdList &folder)
{
    std::optional<std::string> found;
    std::string shownName;
    try {
        found = shell::Namespace::fileSystemPath(folder);
        if (found && !shell::FileOperations::acceptsNewItems(folder))
            found.reset();
        if (!found)
            shownName = shell::Namespace::displayName(folder);
    } catch (const std::exception &) {
        // acceptsNewItems may throw with the path already found; without this reset an unconfirmed
        // folder would pass as a target.
        found.reset();
    }
    {
        const std::lock_guard lock(mutex);
        path = std::move(found);
        name = std::move(shownName);
        done = true;
    }
    answered.notify_all();
}

void PasteTarget::waitBriefly()
{
    std::unique_lock lock(mutex);
    // The predicate returns at once for an answer already in; a timeout needs no handling, as
    // take() checks done itself.
    answered.wait_for(lock, kDiskAnswerWait, [&] { return done; });
}

bool PasteTarget::take()
{
    const std::lock_guard lock(mutex);
    if (!done || taken)
        return false;
    taken = true;
    return true;
}

} // namespace framework
