// The folder watch that the tree and the list share: one watch, on the folder the panes show,
// whichever way it was reached (the selector, the tree, the list, a folder that moved).
//
// Each pane is a client. The panes tell the watch what they show (show()); a linked pair shares
// one watch (the list tells it, the tree follows the list). A report goes to every client that
// wants reports (AutoRefresh), and the next report waits until each of them has dealt with it
// (dealtWith). Before a report goes out, the watch looks where the folder stands now:
// - where it was: the clients hear shownFolderChanged (nothing when only a folder above changed);
// - it, or a folder above it, took a new name in its parent: shownFolderMoved to its new
//   identifier, renamed;
// - deleted, moved to another parent, or gone from the start: shownFolderMoved to the nearest
//   folder above it that still stands, not renamed.
// The watch then watches the new place, and keeps working there. The desktop never moves; a
// virtual folder has nothing to watch.
//
// Setting a watch up and looking where the folder stands ask the disk, which may not answer for
// minutes (a hung network share): both run on a worker, and the GUI thread never waits for them
// longer than a moment. A set-up that takes longer comes in later (changeThread() is null until
// then); a read of the shown folder that should miss no change waits for it first
// (waitUntilWatching).
#pragma once

#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "framework/TShellChangeThread.h"
#include "shell/FolderTrail.h"
#include "shell/ItemIdList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace framework {

class ShownFolderWatch
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        // The shown folder's items changed; call dealtWith(this) once they are read again (at once
        // or later).
        virtual void shownFolderChanged(const FolderChange &change) = 0;
        // The shown folder stands elsewhere now (see above). Nothing to acknowledge.
        virtual void shownFolderMoved(const shell::ItemIdList &from, const shell::ItemIdList &to, bool renamed) = 0;
    };

    ShownFolderWatch();
    ~ShownFolderWatch();
    ShownFolderWatch(const ShownFolderWatch &) = delete;
    ShownFolderWatch &operator=(const ShownFolderWatch &) = delete;

    // A client that wants reports makes the watch run; one that does not only tells what is shown.
    void attach(Client *client, bool wantsReports);
    void detach(Client *client);
    void setWantsReports(Client *client, bool wantsReports);

    // The panes show this folder now. The same folder again changes nothing; another starts the
    // watch afresh: a read of the folder started after this returns misses no change when it
    // first runs waitUntilWatching(), on its own thread.
    void show(const shell::ItemIdList &folder);
    // Blocks until the watch being set up now is in place (or failed); empty when none is being
    // set up. Any thread; it never touches the watch object itself.
    std::function<void()> waitUntilWatching() const;
    const shell::ItemIdList &folder() const { return folder_; }
    bool isShowing() const { return shown_; } // show() has been called

    void dealtWith(Client *client);

    // The running watch; null when none runs (no client wants reports, or a virtual folder).
    TShellChangeThread *changeThread() const { return thread_.get(); }

private:
    struct Attached {
        Client *client;
        bool wantsReports;
    };

    struct SetUp;
    struct Standing;

    bool anyWantsReports() const;
    bool watchingOrSettingUp() const { return thread_ || settingUp_; }
    void stopWatching();
    void restart();
    void setUpDone(const std::shared_ptr<SetUp> &setUp, std::uint64_t generation);
    void report(std::uint64_t generation, const FolderChange &change);
    void deliver(std::uint64_t generation, const FolderChange &change);
    void lookWhereItStands(std::uint64_t generation, const FolderChange *change);
    void moveTo(const shell::ItemIdList &to, bool renamed);
    void acknowledgeIfDone();

    std::vector<Attached> clients_;
    std::vector<Client *> pending_; // clients still dealing with the last report
    shell::ItemIdList folder_;
    bool shown_ = false;
    shell::FolderTrail trail_;
    std::unique_ptr<TShellChangeThread> thread_;
    std::shared_ptr<SetUp> settingUp_; // the set-up under way, if any
    std::uint64_t generation_ = 0; // reports of an ended watch are dropped
    Lifetime lifetime_;
    // The disk's questions. A set-up stuck on a hung disk keeps its thread, and a read of the
    // folder shown next waits for that folder's own set-up: so threads enough that a few folders
    // opened on a hung disk never leave the next one's set-up queued behind them.
    TaskRunner questions_{32};
};

} // namespace framework
