/*
 * Offers one table of nine commands for the selected items and carries some of them out. The menu
 * is built in two passes: the constructor settles what it can from the identifiers and the given
 * facts, and roles that need the disk start disabled and wait. diskQuestion() packs those roles
 * into a function that applies the full rule and returns the ids to enable. The quick and the full
 * rule must agree role by role, or an entry would change its state wrongly once the disk has
 * answered. run() itself handles trash, new folder and open; other roles return an empty outcome.
 */
#include "shell/ItemCommands.h"

#include "shell/DefaultApplication.h"
#include "shell/FileOperations.h"
#include "shell/Namespace.h"

#include <algorithm>
#include <array>

namespace shell {
namespace {

// One row of the menu. The & in text stands before the key letter, so "Cu&t" answers to t;
// separatorBefore puts a line above the row without using up a command id.
struct CommandDefinition {
    CommandRole role;
    const char *text;
    bool separatorBefore;
};

// Every key letter is a command's own: a letter chooses its command at once.
constexpr std::array<CommandDefinition, 9> kCommands = {{
    {CommandRole::Open, "&Open", false},
    {CommandRole::Cut, "Cu&t", true},
    {CommandRole::Copy, "&Copy", false},
    {CommandRole::Paste, "&Paste", false},
    {CommandRole::MoveToTrash, "Mo&ve to Trash", true},
    {CommandRole::Rename, "Rena&me", false},
    {CommandRole::NewFolder, "New &Folder", true},
    {CommandRole::CopyPath, "Copy P&ath", false},
    {CommandRole::Properties, "P&roperties", true},
}};

// Command ids are 1 + the place in kCommands, so they say their role.
unsigned idOf(std::size_t index)
{
    return static_cast<unsigned>(index + 1);
}

// AskTheDisk means the answer is still open, so it must be treated as neither Yes nor No.
enum class Known { No, Yes, AskTheDisk };

// Roles that work on a whole selection. For any other role, a selection of two or more items
// switches the command off.
bool takesSeveral(CommandRole role)
{
    return role == CommandRole::Cut || role == CommandRole::Copy || role == CommandRole::MoveToTrash
        || role == CommandRole::CopyPath;
}

// The path of the desktop, and of everything in the desktop folder, is read from user-dirs.dirs
// and the desktop folder is asked whether it stands; the other places' paths are worked out
// from the identifier and the environment alone.
bool pathNeedsTheDisk(const ItemIdList &item)
{
    // The desktop test must come first, because the desktop has no steps and front() on an empty
    // vector is undefined. An item with the steps Computer, Volume, FileSystem starts with
    // Computer, so it does not count as needing the disk.
    return item.isDesktop() || item.steps().front().kind == ItemKind::FileSystem;
}

Known pathKnown(const ItemIdList &item)
{
    if (pathNeedsTheDisk(item))
        return Known::AskTheDisk;
    // Reached once the path is known not to need the disk, so asking for it here does not wait.
    return Namespace::fileSystemPath(item) ? Known::Yes : Known::No;
}

// What can be told of one item without the disk.
Known quickly(CommandRole role, const ItemIdList &item, const ItemCommandFacts &facts)
{
    switch (role) {
    case CommandRole::Open:
    case CommandRole::Properties:
        return Known::Yes;
    case CommandRole::Copy:
        // last() requires a non-desktop item, so isDesktop() has to be tested before it.
        if (item.isDesktop() || item.last().kind != ItemKind::FileSystem)
            return Known::No;
        return pathKnown(item);
    case CommandRole::Cut:
    case CommandRole::MoveToTrash:
    case CommandRole::Rename:
        // An item that cannot be moved is settled as No here, which keeps it out of the later disk
        // question.
        if (!FileOperations::isMovable(item))
            return Known::No;
        return pathKnown(item);
    case CommandRole::CopyPath:
        return pathKnown(item);
    case CommandRole::Paste:
        // With no files on the clipboard the answer is No whatever the folder is, so the disk is
        // not asked.
        if (!facts.clipboardHoldsFiles)
            return Known::No;
        return Known::AskTheDisk; // whether it is a folder that takes new items
    case CommandRole::NewFolder:
        return Known::AskTheDisk;
    case CommandRole::Other:
        return Known::No;
    }
    return Known::No;
}

// The whole rule for one item; it may wait for the disk.
bool fully(CommandRole role, const ItemIdList &item, const ItemCommandFacts &facts)
{
    switch (role) {
    case CommandRole::Open:
    case CommandRole::Properties:
        return true;
    case CommandRole::Copy:
        return !item.isDesktop() && item.last().kind == ItemKind::FileSystem
            && Namespace::fileSystemPath(item).has_value();
    case CommandRole::Cut:
    case CommandRole::MoveToTrash:
    case CommandRole::Rename:
        return FileOperations::isMovable(item) && Namespace::fileSystemPath(item).has_value();
    case CommandRole::CopyPath:
        return Namespace::fileSystemPath(item).has_value();
    case CommandRole::NewFolder:
        return FileOperations::acceptsNewItems(item);
    case CommandRole::Paste:
        // The clipboard fact is tested first, so the folder is asked only when there is something
        // to paste.
        return facts.clipboardHoldsFiles && FileOperations::acceptsNewItems(item);
    case CommandRole::Other:
        return false;
    }
    return false;
}

// Joins the answers for all items: one No decides at once, otherwise one AskTheDisk leaves the
// whole open. Yes, AskTheDisk, No gives No; Yes, AskTheDisk, Yes gives AskTheDisk.
Known quicklyForAll(CommandRole role, const std::vector<ItemIdList> &items, const ItemCommandFacts &facts)
{
    if (items.empty() || (items.size() > 1 && !takesSeveral(role)))
        return Known::No;
    Known all = Known::Yes;
    for (const ItemIdList &item : items) {
        const Known one = quickly(role, item, facts);
        if (one == Known::No)
            return Known::No;
        if (one == Known::AskTheDisk)
            all = Known::AskTheDisk;
    }
    return all;
}

bool fullyForAll(CommandRole role, const std::vector<ItemIdList> &items, const ItemCommandFacts &facts)
{
    // The empty test matters: all_of is true for an empty range, which would enable the command
    // with nothing selected. The rest mirrors quicklyForAll.
    if (items.empty() || (items.size() > 1 && !takesSeveral(role)))
        return false;
    return std::all_of(items.begin(), items.end(),
                       [&](const ItemIdList &item) { return fully(role, item, facts); });
}

// Goes on after a failure, so one bad item does not hold back the others. ran is true if at least
// one item was moved, even when error is filled; the messages are joined by line breaks.
CommandOutcome moveToTrash(const std::vector<ItemIdList> &items)
{
    CommandOutcome outcome;
    for (const ItemIdList &item : items) {
        const OperationResult result = FileOperations::moveToTrash(item);
        outcome.ran = outcome.ran || result.ok;
        if (!result.ok)
            outcome.error += (outcome.error.empty() ? "" : "\n") + result.error;
    }
    return outcome;
}

class FreedesktopCommands final : public ItemCommands
{
public:
    FreedesktopCommands(const std::vector<ItemIdList> &items, const ItemCommandFacts &facts)
        : facts_(facts)
    {
        items_ = items;
        // Ids follow the table and not the entries: Copy is at index 2 and gets id 3, though the
        // separator before Cut also puts it at place 3 in entries_.
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            const CommandDefinition &definition = kCommands[i];
            if (definition.separatorBefore) {
                ItemCommandEntry separator;
                separator.separator = true;
                entries_.push_back(separator);
            }
            ItemCommandEntry entry;
            entry.id = idOf(i);
            entry.text = definition.text;
            entry.role = definition.role;
            const Known known = quicklyForAll(definition.role, items, facts);
            // A role still waiting for the disk is shown disabled until an answer enables it.
            entry.enabled = known == Known::Yes;
            if (known == Known::AskTheDisk)
                waiting_.push_back(definition.role);
            entries_.push_back(std::move(entry));
        }
    }

    std::function<ItemCommandAnswers()> diskQuestion() const override
    {
        if (waiting_.empty())
            return {};
        // Captures copies and not this, so the function does not depend on the lifetime of this
        // object and can be called elsewhere while the menu is in use.
        return [items = items_, facts = facts_, waiting = waiting_] {
            ItemCommandAnswers answers;
            for (const CommandRole role : waiting) {
                if (fullyForAll(role, items, facts))
                    answers.enabled.push_back(idOf(indexOf(role)));
            }
            return answers;
        };
    }

    CommandOutcome run(unsigned id, bool, int, int) override
    {
        const ItemCommandEntry *chosen = entry(id);
        if (!chosen || items_.empty())
            return {};
        switch (chosen->role) {
        case CommandRole::MoveToTrash:
            return moveToTrash(items_);
        case CommandRole::NewFolder: {
            // NewFolder is not among the roles that take several items, so the front item is the
            // folder to create in.
            const OperationResult result = FileOperations::createFolder(items_.front());
            return {result.ok, result.error};
        }
        case CommandRole::Open: {
            std::string error = openWithDefaultApplication(items_.front());
            // An empty error means success. Braces evaluate left to right, so empty() is read
            // before the string is moved from.
            return {error.empty(), std::move(error)};
        }
        default:
            return {}; // the desktop's, not the file system's
        }
    }

    CommandOutcome runRole(CommandRole role) override
    {
        const ItemCommandEntry *found = entryOf(role);
        return found ? run(found->id, false, 0, 0) : CommandOutcome{};
    }

private:
    // Falls back to 0, the place of Open, for a role outside the table. diskQuestion() passes only
    // roles taken from kCommands, so it does not meet that case.
    static std::size_t indexOf(CommandRole role)
    {
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            if (kCommands[i].role == role)
                return i;
        }
        return 0;
    }

    ItemCommandFacts facts_;
    // Roles whose answer is still open, in table order; filled by the constructor and not changed
    // afterwards.
    std::vector<CommandRole> waiting_;
};

} // namespace

std::unique_ptr<ItemCommands> ItemCommands::forItems(const std::vector<ItemIdList> &items,
                                                     const ItemCommandFacts &facts, std::uintptr_t)
{
    // Without items there is no menu at all, so callers must expect null. This also means the
    // front() calls in run() have an item to work on.
    if (items.empty())
        return nullptr;
    return std::make_unique<FreedesktopCommands>(items, facts);
}

} // namespace shell
