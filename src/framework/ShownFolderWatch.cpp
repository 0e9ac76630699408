#include "framework/ShownFolderWatch.h"

#include "framework/TApplication.h"
#include "shell/ItemStatus.h"
#include "shell/Namespace.h"

#include <algorithm>

namespace framework {
namespace {

bool standsAsFolder(const std::string &path)
{
    const shell::ItemStatus status = shell::FolderStatus::path(path);
    return status.ok && status.kind == shell::FileKind::Folder;
}

// The nearest folder above that still stands; a virtual one (no path) counts as standing.
shell::ItemIdList nearestStanding(const shell::ItemIdList &folder)
{
    shell::ItemIdList at = folder;
    while (!at.isDesktop()) {
        at = at.parent();
        const std::optional<std::string> path = shell::Namespace::fileSystemPath(at);
        if (!path || standsAsFolder(*path))
            return at;
    }
    return at;
}

} // namespace

ShownFolderWatch::ShownFolderWatch() = default;

ShownFolderWatch::~ShownFolderWatch()
{
    lifetime_.renew(); // what was posted for the watch finds nobody
    ++generation_;
    thread_.reset(); // joined before anything it reports to goes
}

void ShownFolderWatch::attach(Client *client, bool wantsReports)
{
    detach(client);
    clients_.push_back({client, wantsReports});
    if (wantsReports && shown_ && !thread_)
        restart();
}

void ShownFolderWatch::detach(Client *client)
{
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [&](const Attached &a) { return a.client == client; }),
                   clients_.end());
    pending_.erase(std::remove(pending_.begin(), pending_.end(), client), pending_.end());
    if (!anyWantsReports()) {
        ++generation_;
        thread_.reset();
        pending_.clear();
    } else {
        acknowledgeIfDone();
    }
}

void ShownFolderWatch::setWantsReports(Client *client, bool wantsReports)
{
    for (Attached &a : clients_) {
        if (a.client == client && a.wantsReports != wantsReports) {
            a.wantsReports = wantsReports;
            if (!wantsReports)
                pending_.erase(std::remove(pending_.begin(), pending_.end(), client), pending_.end());
            if (!anyWantsReports()) {
                ++generation_;
                thread_.reset();
                pending_.clear();
            } else if (!thread_ && shown_) {
                restart();
            } else {
                acknowledgeIfDone();
            }
        }
    }
}

bool ShownFolderWatch::anyWantsReports() const
{
    return std::any_of(clients_.begin(), clients_.end(), [](const Attached &a) { return a.wantsReports; });
}

void ShownFolderWatch::show(const shell::ItemIdList &folder)
{
    if (shown_ && folder == folder_ && (thread_ || !anyWantsReports()))
        return;
    folder_ = folder;
    shown_ = true;
    restart();
}

void ShownFolderWatch::restart()
{
    const std::uint64_t generation = ++generation_;
    thread_.reset();
    pending_.clear();
    trail_ = shell::FolderTrail();
    if (!shown_ || !anyWantsReports())
        return;
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder_);
    if (!path)
        return; // a virtual folder: nothing to watch
    trail_ = shell::FolderTrail(*path);
    thread_ = std::make_unique<TShellChangeThread>(*path, [this, generation](const FolderChange &change) {
        report(generation, change);
    });
    if (!folder_.isDesktop() && trail_.path().empty() && !standsAsFolder(*path)) {
        // Shown while already gone (a node left over from before): the panes go where it stood.
        answerOnGuiThread(lifetime_.token(), [this, generation] { lookWhereItStands(generation); });
    }
}

void ShownFolderWatch::report(std::uint64_t generation, const FolderChange &change)
{
    if (generation != generation_ || !thread_)
        return; // a report of a watch that has ended since
    if (!folder_.isDesktop() && !standsWhereItStood()) {
        lookWhereItStands(generation);
        return;
    }
    if (!change.contents) {
        thread_->changeHandled();
        return;
    }
    pending_.clear();
    for (const Attached &a : clients_) {
        if (a.wantsReports)
            pending_.push_back(a.client);
    }
    // A client may deal with it at once, or even show another folder (which ends this report).
    const std::vector<Attached> clients = clients_;
    for (const Attached &a : clients) {
        if (generation != generation_)
            return;
        if (a.wantsReports && std::any_of(clients_.begin(), clients_.end(), [&](const Attached &c) { return c.client == a.client; }))
            a.client->shownFolderChanged(change);
    }
    if (generation == generation_)
        acknowledgeIfDone();
}

bool ShownFolderWatch::standsWhereItStood() const
{
    if (!trail_.path().empty())
        return trail_.find().kind == shell::FolderTrail::Where::Same;
    // A path the trail does not follow (a network share): whether it stands at all.
    const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder_);
    return !path || standsAsFolder(*path);
}

void ShownFolderWatch::lookWhereItStands(std::uint64_t generation)
{
    if (generation != generation_ || folder_.isDesktop())
        return;
    if (standsWhereItStood()) {
        if (thread_)
            thread_->changeHandled();
        return;
    }
    const shell::FolderTrail::Where where = trail_.find();
    if (where.kind == shell::FolderTrail::Where::Renamed) {
        if (std::optional<shell::ItemIdList> to = shell::Namespace::parsePath(where.path)) {
            moveTo(*to, true);
            return;
        }
    }
    if (!where.path.empty()) {
        if (std::optional<shell::ItemIdList> to = shell::Namespace::parsePath(where.path)) {
            moveTo(*to, false);
            return;
        }
    }
    moveTo(nearestStanding(folder_), false);
}

void ShownFolderWatch::moveTo(const shell::ItemIdList &to, bool renamed)
{
    const shell::ItemIdList from = folder_;
    const std::uint64_t generation = generation_;
    const std::vector<Attached> clients = clients_;
    for (const Attached &a : clients) {
        if (std::any_of(clients_.begin(), clients_.end(), [&](const Attached &c) { return c.client == a.client; }))
            a.client->shownFolderMoved(from, to, renamed);
    }
    // A client that showed the new place (or another) moved the watch with it; where none did, it
    // moves here.
    if (generation == generation_) {
        folder_ = to;
        restart();
    }
}

void ShownFolderWatch::dealtWith(Client *client)
{
    pending_.erase(std::remove(pending_.begin(), pending_.end(), client), pending_.end());
    acknowledgeIfDone();
}

void ShownFolderWatch::acknowledgeIfDone()
{
    if (pending_.empty() && thread_)
        thread_->changeHandled();
}

} // namespace framework
