// The panes' one rule for the commands of their items (the context menu and the keys that
// reach its commands), for the tree and the list alike, on every system. The commands
// themselves are the system's (shell/ItemCommands.h); the rule adds what a pane does for them:
// Rename edits the name in place, Open on a folder opens it in the pane (as Enter does), and
// after any command that may have changed the folder the pane is brought up to date. A failure
// shows in the application's error box, one box for all the items.
//
// A menu shows at once. Its entries that wait for the disk (does the item take new items, the
// desktop folder's path; on Windows whether the item may take a new name) come disabled, the
// question goes to a worker, and they are enabled when its answer comes while the menu is up; a
// disk that hangs leaves them disabled and the window answering. A disk that answers at once
// (within kDiskAnswerWait) is waited for, so that on a healthy disk a menu shows its entries as
// they are and a key is decided on the spot, never with a quick user's choice of an entry a
// moment before it would have been enabled.
#pragma once

#include "framework/Lifetime.h"
#include "framework/Types.h"
#include "shell/ItemCommands.h"
#include "shell/ItemIdList.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace framework {

class TWinControl;

// What the pane that shows the commands does for them.
struct PaneCommandHost {
    std::function<void()> startRename;                          // edit the item's name in place
    std::function<void()> refresh;                              // bring the pane up to date
    std::function<void(const shell::ItemIdList &)> openFolder;  // show a folder in the pane
};

// The items the commands are for, and what the pane already knows of them.
struct PaneCommandTarget {
    std::vector<shell::ItemIdList> items;
    bool firstIsFolder = false; // the first item is a folder, as the pane's listing says
};

// The desktop's part of the commands, where the system's commands leave it (Linux: the
// clipboard, a paste with its progress window, the properties window); the backend's.
class DesktopCommands
{
public:
    virtual ~DesktopCommands() = default;
    virtual bool clipboardHoldsFiles() const = 0;
    // Carries out role for items in pane (refresh once its work has ended, and not when the
    // pane has gone meanwhile); false, and nothing done, when role is not the desktop's.
    virtual bool carryOut(shell::CommandRole role, const std::vector<shell::ItemIdList> &items, TWinControl &pane,
                          const std::function<void()> &refresh) = 0;
};

// How long a menu or a key waits for the disk before it shows or decides without its answer:
// well inside the 200 ms a window may take to answer.
constexpr std::chrono::milliseconds kDiskAnswerWait{80};

// One menu while it is made, shown and chosen from.
class PaneMenu
{
public:
    // extended: the system's extended commands too (Windows: Shift held).
    PaneMenu(TWinControl &pane, PaneCommandTarget target, PaneCommandHost host, bool extended = false);
    ~PaneMenu();
    PaneMenu(const PaneMenu &) = delete;
    PaneMenu &operator=(const PaneMenu &) = delete;

    // No commands: no menu.
    bool empty() const { return !commands_; }
    const std::vector<shell::ItemCommandEntry> &entries() const;
    // The system's commands (for the native menu on Windows); null when empty.
    shell::ItemCommands *commands() const { return commands_.get(); }
    bool waitingForDisk() const { return waiting_; }
    // Runs on the GUI thread when the disk's answer has changed the entries.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // Takes in the disk's answer if it has come (true), on the GUI thread. The answer arrives
    // by itself through the application's posting; a backend whose posted tasks wait while the
    // menu is up (Win32: inside a press's handling) asks here from the menu's own loop.
    bool takeReadyAnswer();
    // Waits up to limit for the disk's answer and takes it in; true when it came. Handles no
    // messages meanwhile.
    bool awaitAnswer(std::chrono::milliseconds limit);

    // Carries out the command id, chosen at screenAt, if it is enabled; 0 and unknown ids do
    // nothing.
    void choose(unsigned id, TPoint screenAt);
    // Carries out what a pane's key for role does, if the command applies (or anyway: see
    // runPaneKey), as far as the entries tell now.
    void runKey(shell::CommandRole role, bool evenIfNot);

    // Tests: where the disk questions run (by default a worker of the task runner).
    using QuestionRunner = std::function<void(std::function<void()>)>;
    static void setQuestionRunner(QuestionRunner runner);

private:
    TWinControl &pane_;
    PaneCommandTarget target_;
    PaneCommandHost host_;
    std::unique_ptr<shell::ItemCommands> commands_;
    bool waiting_ = false;
    struct Answer;
    std::shared_ptr<Answer> answer_; // filled by the worker
    std::function<void()> changed_;
    Lifetime lifetime_; // after what the answer touches
};

// Shows the context menu for target at screenAt (the backend's showCommandMenu) and carries out
// the chosen command. No items, or none the system offers: no menu.
void showPaneMenu(TWinControl &pane, PaneCommandTarget target, PaneCommandHost host, TPoint screenAt,
                  bool extended = false);

// A pane's key for the command of role: carried out when it applies to the items, else nothing
// (as a disabled menu command); except that Paste into one item with files on the desktop's
// clipboard always runs, so a folder that takes no new items says so in the box. Where the rule
// waits for the disk the key is carried out once the answer has come, later, on the GUI thread:
// pending holds that wait. The pane owns it, so an answer after the pane has gone does nothing;
// the next key replaces it.
void runPaneKey(TWinControl &pane, shell::CommandRole role, PaneCommandTarget target, PaneCommandHost host,
                std::unique_ptr<PaneMenu> &pending);

// The menu's command that a pane's key for command carries out.
shell::CommandRole commandRoleOf(TItemCommand command);

} // namespace framework
