#include "framework/qt/ShellContextMenu.h"

#include "framework/qt/ShellErrorBox.h"

#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/qt/FileClipboard.h"

#include <QMenu>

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
    {ShellCommand::MoveToTrash, "Move to &Trash", true},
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

void paste(const shell::ItemIdList &target, const ShellMenuHost &host)
{
    const auto files = shell::FileClipboard::files();
    if (!files)
        return;
    const auto mode = files->cut ? shell::PasteMode::Move : shell::PasteMode::Copy;
    const shell::OperationResult result = shell::FileOperations::paste(files->paths, target, mode);
    // Moved items are no longer where the clipboard says; a second paste would find nothing.
    if (files->cut && result.ok)
        shell::FileClipboard::clear();
    call(host.refresh); // also after a partial failure: some items may have arrived
    if (!result.ok)
        showShellError(result.error);
}

void carryOut(ShellCommand command, QWidget *pane, const shell::ItemIdList &item, const ShellMenuHost &host)
{
    const auto path = shell::Namespace::fileSystemPath(item);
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
        if (path)
            shell::FileClipboard::put({*path}, command == ShellCommand::Cut);
        break;
    case ShellCommand::Paste:
        paste(item, host);
        break;
    case ShellCommand::MoveToTrash:
        refreshOrReport(shell::FileOperations::moveToTrash(item), host);
        break;
    case ShellCommand::Rename:
        call(host.startRename);
        break;
    case ShellCommand::NewFolder:
        refreshOrReport(shell::FileOperations::createFolder(item), host);
        break;
    case ShellCommand::CopyPath:
        if (path)
            shell::FileClipboard::putText(*path);
        break;
    case ShellCommand::Properties:
        showProperties(pane, item);
        break;
    }
}

} // namespace

bool ShellContextMenu::applies(ShellCommand command, const shell::ItemIdList &item)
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

void ShellContextMenu::fill(QMenu &menu, const shell::ItemIdList &item)
{
    for (const MenuEntry &entry : kEntries) {
        if (entry.separatorBefore)
            menu.addSeparator();
        QAction *action = menu.addAction(QString::fromLatin1(entry.text));
        action->setData(static_cast<int>(entry.command));
        action->setEnabled(applies(entry.command, item));
    }
}

void ShellContextMenu::run(ShellCommand command, QWidget *pane, const shell::ItemIdList &item,
                           const ShellMenuHost &host)
{
    // The menu runs inside a pane's event handler: an error must end here, in the error box.
    try {
        carryOut(command, pane, item, host);
    } catch (const std::exception &error) {
        showShellError(error.what());
    }
}

void ShellContextMenu::popup(QWidget *pane, const shell::ItemIdList &item, const QPoint &globalPos,
                             const ShellMenuHost &host)
{
    QMenu menu(pane);
    fill(menu, item);
    // The command runs after the menu has closed, so that a dialog it opens is not stacked on it.
    const QAction *chosen = menu.exec(globalPos);
    if (chosen && chosen->isEnabled())
        run(static_cast<ShellCommand>(chosen->data().toInt()), pane, item, host);
}

} // namespace framework::qt
