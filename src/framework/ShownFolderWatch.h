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
#pragma once

#include "framework/Lifetime.h"
#include "framework/TShellChangeThread.h"
#include "shell/FolderTrail.h"
#include "shell/ItemIdList.h"

#include <cstdint>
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
    // watch afresh, before the caller reads it, so no change after this returns is missed.
    void show(const shell::ItemIdList &folder);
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

    bool anyWantsReports() const;
    void restart();
    void report(std::uint64_t generation, const FolderChange &change);
    bool standsWhereItStood() const;
    void lookWhereItStands(std::uint64_t generation);
    void moveTo(const shell::ItemIdList &to, bool renamed);
    void acknowledgeIfDone();

    std::vector<Attached> clients_;
    std::vector<Client *> pending_; // clients still dealing with the last report
    shell::ItemIdList folder_;
    bool shown_ = false;
    shell::FolderTrail trail_;
    std::unique_ptr<TShellChangeThread> thread_;
    std::uint64_t generation_ = 0; // reports of an ended watch are dropped
    Lifetime lifetime_;
};

} // namespace framework
