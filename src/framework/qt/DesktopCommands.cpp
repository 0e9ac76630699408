#include "framework/qt/DesktopCommands.h"

#include "framework/Lifetime.h"
#include "framework/PaneCommands.h"
#include "framework/PasteTarget.h"
#include "framework/Peers.h"
#include "framework/TControl.h"
#include "framework/TaskRunner.h"
#include "framework/qt/BackgroundPaste.h"
#include "framework/qt/ControlWidgets.h"
#include "framework/qt/ShellErrorBox.h"

#include "shell/FileOperations.h"
#include "shell/Namespace.h"
#include "shell/qt/FileClipboard.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace framework::qt {
namespace {

// The file-system paths of items, in their order; none when one of them has no path.
std::optional<std::vector<std::string>> pathsOf(const std::vector<shell::ItemIdList> &items)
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

std::function<void()> &beforeTargetCheckHook()
{
    static std::function<void()> hook;
    return hook;
}

void startPaste(QWidget *pane, shell::ClipboardFiles files, const std::string &targetPath,
                const std::function<void()> &refresh)
{
    const bool cut = files.cut;
    const auto finished = [livePane = QPointer<QWidget>(pane), refresh, cut](const shell::PasteOutcome &outcome) {
        // Moved items are no longer where the clipboard says; a second paste would find nothing.
        // After a cancel the clipboard stays, for the items that were not reached.
        if (cut && outcome.ok() && !outcome.cancelled)
            shell::FileClipboard::clear();
        if (livePane && refresh)
            refresh(); // also after a partial failure or a cancel: some items may have arrived
        if (!outcome.ok())
            showShellError(framework::joinedPasteErrors(outcome));
    };
    if (const BackgroundPaste *earlier = BackgroundPaste::running(pane->window()); earlier && earlier->cancelled()) {
        showShellError("Cannot paste now: the last paste into this window is cancelled, but the file system has not "
                       "given it back yet; try again once it answers");
        return;
    }
    if (!BackgroundPaste::start(pane, files.paths, targetPath, cut ? shell::PasteMode::Move : shell::PasteMode::Copy,
                                finished))
        showShellError("Cannot paste now: another paste into this window is still under way; wait for it to end "
                       "or cancel it");
}

void paste(QWidget *pane, const shell::ItemIdList &target, const std::function<void()> &refresh)
{
    auto files = shell::FileClipboard::files();
    if (!files)
        return;
    auto check = std::make_shared<PasteTarget>();
    // Goes on once the answer is in, on the GUI thread, if the pane still stands.
    auto goOn = [check, livePane = QPointer<QWidget>(pane), files = std::move(*files), refresh] {
        if (!check->take() || !livePane)
            return;
        try {
            if (!check->path)
                showShellError("Cannot paste into \"" + check->name + "\": new items cannot be put there");
            else
                startPaste(livePane, files, *check->path, refresh);
        } catch (const std::exception &error) {
            showShellError(error.what());
        }
    };
    static TaskRunner checks(4); // one stuck on a hung share does not hold up the next
    static Lifetime always;      // the pane's own end is what goOn asks after
    checks.post([check, target, goOn, hook = beforeTargetCheckHook(), token = always.token()] {
        if (hook)
            hook();
        check->answer(target);
        answerOnGuiThread(token, goOn);
    });
    // A disk that answers at once is waited for, so that the paste is under way when the key or
    // the menu's entry has been handled.
    check->waitBriefly();
    goOn();
}

void carryOut(shell::CommandRole role, const std::vector<shell::ItemIdList> &items, QWidget *pane,
              const std::function<void()> &refresh)
{
    switch (role) {
    case shell::CommandRole::Cut:
    case shell::CommandRole::Copy:
        if (const auto paths = pathsOf(items))
            shell::FileClipboard::put(*paths, role == shell::CommandRole::Cut);
        break;
    case shell::CommandRole::CopyPath:
        if (const auto paths = pathsOf(items)) {
            std::string text;
            for (const std::string &path : *paths)
                text += (text.empty() ? "" : "\n") + path;
            shell::FileClipboard::putText(text);
        }
        break;
    case shell::CommandRole::Paste:
        paste(pane, items.front(), refresh);
        break;
    case shell::CommandRole::Properties:
        showProperties(pane, items.front());
        break;
    default:
        break;
    }
}

bool isTheDesktops(shell::CommandRole role)
{
    switch (role) {
    case shell::CommandRole::Cut:
    case shell::CommandRole::Copy:
    case shell::CommandRole::CopyPath:
    case shell::CommandRole::Paste:
    case shell::CommandRole::Properties:
        return true;
    default:
        return false;
    }
}

class QtDesktop final : public DesktopCommands
{
public:
    bool clipboardHoldsFiles() const override { return shell::FileClipboard::holdsFiles(); }
    bool carryOut(shell::CommandRole role, const std::vector<shell::ItemIdList> &items, TWinControl &pane,
                  const std::function<void()> &refresh) override
    {
        QWidget *widget = widgetOf(&pane);
        return widget && carryOutOnDesktop(role, items, widget, refresh);
    }
};

} // namespace

void setBeforePasteTargetCheckHookForTests(std::function<void()> hook)
{
    beforeTargetCheckHook() = std::move(hook);
}

bool carryOutOnDesktop(shell::CommandRole role, const std::vector<shell::ItemIdList> &items, QWidget *pane,
                       const std::function<void()> &refresh)
{
    if (!isTheDesktops(role))
        return false;
    if (items.empty())
        return true;
    // The commands run inside a pane's event handler: an error must end here, in the error box.
    try {
        carryOut(role, items, pane, refresh);
    } catch (const std::exception &error) {
        showShellError(error.what());
    }
    return true;
}

} // namespace framework::qt

namespace framework::backend {

DesktopCommands *desktopCommands()
{
    static framework::qt::QtDesktop desktop;
    return &desktop;
}

} // namespace framework::backend
