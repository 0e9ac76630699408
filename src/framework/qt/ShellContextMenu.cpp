#include "framework/qt/ShellContextMenu.h"

#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/ShellErrorBox.h"

#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/qt/FileClipboard.h"

#include <QMenu>
#include <QAction>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace framework::qt {
namespace {

struct MenuEntry {
    ShellCommand command;
    const char *text;
    bool separatorBefore;
};

constexpr MenuEntry kEntries[] = {
    {ShellCommand::Open, "&Open", false},
    {ShellCommand::Cut, "Cu&t", true},
    {ShellCommand::Copy, "&Copy", false},
    {ShellCommand::Paste, "&Paste", false},
    {ShellCommand::MoveToTrash, "Mo&ve to Trash", true},
    {ShellCommand::Rename, "Rena&me", false},
    {ShellCommand::NewFolder, "New &Folder", true},
    {ShellCommand::CopyPath, "Copy P&ath", false},
    {ShellCommand::Properties, "P&roperties", true},
};

void call(const std::function<void()> &function)
{
    if (function)
        function();
}

void refreshOrReport(const shell::OperationResult &result, const ShellMenuHost &host)
{
    if (result.ok)
        call(host.refresh);
    else
        showShellError(result.error);
}

// The paste runs on a thread of its own; the pane is brought up to date and the problems shown
// in one box when it has ended.
void paste(QWidget *pane, const shell::ItemIdList &target, const ShellMenuHost &host)
{
    const auto files = shell::FileClipboard::files();
    if (!files)
        return;
    const auto targetPath = shell::Namespace::fileSystemPath(target);
    if (!targetPath || !shell::FileOperations::acceptsNewItems(target)) {
        showShellError("Cannot paste into \"" + shell::Namespace::displayName(target)
                       + "\": new items cannot be put there");
        return;
    }
    const bool cut = files->cut;
    const auto finished = [livePane = QPointer<QWidget>(pane), refresh = host.refresh,
                           cut](const shell::PasteOutcome &outcome) {
        // Moved items are no longer where the clipboard says; a second paste would find nothing.
        // After a cancel the clipboard stays, for the items that were not reached.
        if (cut && outcome.ok() && !outcome.cancelled)
            shell::FileClipboard::clear();
        if (livePane)
            call(refresh); // also after a partial failure or a cancel: some items may have arrived
        if (!outcome.ok())
            showShellError(framework::joinedPasteErrors(outcome));
    };
    if (const BackgroundPaste *earlier = BackgroundPaste::running(pane->window()); earlier && earlier->cancelled()) {
        showShellError("Cannot paste now: the last paste into this window is cancelled, but the file system has not "
                       "given it back yet; try again once it answers");
        return;
    }
    if (!BackgroundPaste::start(pane, files->paths, *targetPath, cut ? shell::PasteMode::Move : shell::PasteMode::Copy,
                                finished))
        showShellError("Cannot paste now: another paste into this window is still under way; wait for it to end "
                       "or cancel it");
}

// The file-system paths of items, in their order; none when one of them has no path.
std::optional<std::vector<std::string>> pathsOf(const ShellItems &items)
{
    std::vector<std::string> paths;
    for (const shell::ItemIdList &item : items) {
        auto path = shell::Namespace::fileSystemPath(item);
        if (!path)
            return std::nullopt;
        paths.push_back(std::move(*path));
    }
    return paths;
}

void moveToTrash(const ShellItems &items, const ShellMenuHost &host)
{
    std::string errors;
    bool anyMoved = false;
    for (const shell::ItemIdList &item : items) {
        const shell::OperationResult result = shell::FileOperations::moveToTrash(item);
        anyMoved = anyMoved || result.ok;
        if (!result.ok)
            errors += (errors.empty() ? "" : "\n") + result.error;
    }
    if (anyMoved)
        call(host.refresh);
    if (!errors.empty())
        showShellError(errors);
}

void carryOut(ShellCommand command, QWidget *pane, const ShellItems &items, const ShellMenuHost &host)
{
    if (items.empty())
        return;
    const shell::ItemIdList &item = items.front();
    switch (command) {
    case ShellCommand::Open:
        if (shell::Namespace::isFolder(item)) {
            if (host.openFolder)
                host.openFolder(item);
        } else {
            openWithDefaultApplication(item);
        }
        break;
    case ShellCommand::Cut:
    case ShellCommand::Copy:
        if (const auto paths = pathsOf(items))
            shell::FileClipboard::put(*paths, command == ShellCommand::Cut);
        break;
    case ShellCommand::Paste:
        paste(pane, item, host);
        break;
    case ShellCommand::MoveToTrash:
        moveToTrash(items, host);
        break;
    case ShellCommand::Rename:
        call(host.startRename);
        break;
    case ShellCommand::NewFolder:
        refreshOrReport(shell::FileOperations::createFolder(item), host);
        break;
    case ShellCommand::CopyPath:
        if (const auto paths = pathsOf(items)) {
            std::string text;
            for (const std::string &path : *paths)
                text += (text.empty() ? "" : "\n") + path;
            shell::FileClipboard::putText(text);
        }
        break;
    case ShellCommand::Properties:
        showProperties(pane, item);
        break;
    }
}

bool appliesToOne(ShellCommand command, const shell::ItemIdList &item)
{
    switch (command) {
    case ShellCommand::Open:
    case ShellCommand::Properties:
        return true;
    case ShellCommand::Copy:
        return !item.isDesktop() && item.last().kind == shell::ItemKind::FileSystem
            && shell::Namespace::fileSystemPath(item).has_value();
    case ShellCommand::Cut:
    case ShellCommand::MoveToTrash:
    case ShellCommand::Rename:
        return shell::FileOperations::isMovable(item) && shell::Namespace::fileSystemPath(item).has_value();
    case ShellCommand::CopyPath:
        return shell::Namespace::fileSystemPath(item).has_value();
    case ShellCommand::NewFolder:
        return shell::FileOperations::acceptsNewItems(item);
    case ShellCommand::Paste:
        return shell::FileOperations::acceptsNewItems(item) && shell::FileClipboard::holdsFiles();
    }
    return false;
}

bool takesSeveral(ShellCommand command)
{
    return command == ShellCommand::Cut || command == ShellCommand::Copy || command == ShellCommand::MoveToTrash
        || command == ShellCommand::CopyPath;
}

} // namespace

ShellCommand shellCommandOf(TItemCommand command)
{
    switch (command) {
    case TItemCommand::Copy: return ShellCommand::Copy;
    case TItemCommand::Cut: return ShellCommand::Cut;
    case TItemCommand::Paste: return ShellCommand::Paste;
    case TItemCommand::MoveToTrash: return ShellCommand::MoveToTrash;
    }
    return ShellCommand::Copy;
}

bool ShellContextMenu::applies(ShellCommand command, const ShellItems &items)
{
    if (items.empty() || (items.size() > 1 && !takesSeveral(command)))
        return false;
    return std::all_of(items.begin(), items.end(),
                       [command](const shell::ItemIdList &item) { return appliesToOne(command, item); });
}

void ShellContextMenu::fill(QMenu &menu, const ShellItems &items)
{
    for (const MenuEntry &entry : kEntries) {
        if (entry.separatorBefore)
            menu.addSeparator();
        QAction *action = menu.addAction(QString::fromLatin1(entry.text));
        action->setData(static_cast<int>(entry.command));
        action->setEnabled(applies(entry.command, items));
    }
}

void ShellContextMenu::run(ShellCommand command, QWidget *pane, const ShellItems &items, const ShellMenuHost &host)
{
    // The menu runs inside a pane's event handler: an error must end here, in the error box.
    try {
        carryOut(command, pane, items, host);
    } catch (const std::exception &error) {
        showShellError(error.what());
    }
}

void ShellContextMenu::runFromKey(ShellCommand command, QWidget *pane, const ShellItems &items,
                                  const ShellMenuHost &host)
{
    const bool pasteWithFiles = command == ShellCommand::Paste && items.size() == 1 && shell::FileClipboard::holdsFiles();
    if (pasteWithFiles || applies(command, items))
        run(command, pane, items, host);
}

void ShellContextMenu::popup(QWidget *pane, const ShellItems &items, const QPoint &globalPos,
                             const ShellMenuHost &host)
{
    if (items.empty())
        return;
    QMenu menu(pane);
    fill(menu, items);
    // The command runs after the menu has closed, so that a dialog it opens is not stacked on it.
    const QAction *chosen = menu.exec(globalPos);
    if (chosen && chosen->isEnabled())
        run(static_cast<ShellCommand>(chosen->data().toInt()), pane, items, host);
}

} // namespace framework::qt
