#include "framework/ShownFolderWatch.h"

#include "framework/TApplication.h"
#include "shell/FolderWatch.h"
#include "shell/ItemStatus.h"
#include "shell/Namespace.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace framework {
namespace {

// How long the GUI thread waits for a set-up before it lets it come in later: a healthy disk
// answers well within it, so the watch is in place when show() returns.
constexpr auto kQuickSetUp = std::chrono::milliseconds(30);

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

// What a worker finds out for a new watch; the GUI thread takes it over once done is set.
struct ShownFolderWatch::SetUp {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::optional<std::string> path; // none: a virtual folder, nothing to watch
    shell::FolderTrail trail;
    std::unique_ptr<shell::FolderWatch> watch;
    bool goneAlready = false; // shown while already gone (a node left over from before)

    void finish()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        doneChanged.notify_all();
    }
    template <class Duration>
    bool waitFor(Duration howLong)
    {
        std::unique_lock lock(mutex);
        return doneChanged.wait_for(lock, howLong, [this] { return done; });
    }
};

// Where the shown folder stands now, as a worker finds it.
struct ShownFolderWatch::Standing {
    bool same = true;
    shell::ItemIdList to;
    bool renamed = false;

    static Standing of(const shell::FolderTrail &trail, const shell::ItemIdList &folder)
    {
        Standing standing;
        shell::FolderTrail::Where where;
        if (!trail.path().empty()) {
            where = trail.find();
            if (where.kind == shell::FolderTrail::Where::Same)
                return standing;
        } else {
            // A path the trail does not follow (a network share): whether it stands at all.
            const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder);
            if (!path || standsAsFolder(*path))
                return standing;
        }
        standing.same = false;
        if (!where.path.empty()) {
            if (std::optional<shell::ItemIdList> to = shell::Namespace::parsePath(where.path)) {
                standing.to = std::move(*to);
                standing.renamed = where.kind == shell::FolderTrail::Where::Renamed;
                return standing;
            }
        }
        standing.to = nearestStanding(folder);
        return standing;
    }
};

ShownFolderWatch::ShownFolderWatch() = default;

ShownFolderWatch::~ShownFolderWatch()
{
    lifetime_.renew(); // what was posted for the watch finds nobody
    ++generation_;
    if (settingUp_)
        settingUp_->finish(); // a read waiting for it goes on; a set-up never started is dropped
    settingUp_.reset();
    thread_.reset(); // joined before anything it reports to goes
}

void ShownFolderWatch::attach(Client *client, bool wantsReports)
{
    detach(client);
    clients_.push_back({client, wantsReports});
    if (wantsReports && shown_ && !watchingOrSettingUp())
        restart();
}

void ShownFolderWatch::detach(Client *client)
{
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [&](const Attached &a) { return a.client == client; }),
                   clients_.end());
    pending_.erase(std::remove(pending_.begin(), pending_.end(), client), pending_.end());
    if (!anyWantsReports())
        stopWatching();
    else
        acknowledgeIfDone();
}

void ShownFolderWatch::setWantsReports(Client *client, bool wantsReports)
{
    for (Attached &a : clients_) {
        if (a.client == client && a.wantsReports != wantsReports) {
            a.wantsReports = wantsReports;
            if (!wantsReports)
                pending_.erase(std::remove(pending_.begin(), pending_.end(), client), pending_.end());
            if (!anyWantsReports())
                stopWatching();
            else if (!watchingOrSettingUp() && shown_)
                restart();
            else
                acknowledgeIfDone();
        }
    }
}

bool ShownFolderWatch::anyWantsReports() const
{
    return std::any_of(clients_.begin(), clients_.end(), [](const Attached &a) { return a.wantsReports; });
}

void ShownFolderWatch::stopWatching()
{
    ++generation_;
    settingUp_.reset();
    thread_.reset();
    pending_.clear();
}

void ShownFolderWatch::show(const shell::ItemIdList &folder)
{
    if (shown_ && folder == folder_ && (watchingOrSettingUp() || !anyWantsReports()))
        return;
    folder_ = folder;
    shown_ = true;
    restart();
}

std::function<void()> ShownFolderWatch::waitUntilWatching() const
{
    if (!settingUp_)
        return {};
    return [setUp = settingUp_] {
        std::unique_lock lock(setUp->mutex);
        setUp->doneChanged.wait(lock, [&] { return setUp->done; });
    };
}

void ShownFolderWatch::restart()
{
    stopWatching();
    const std::uint64_t generation = generation_;
    trail_ = shell::FolderTrail();
    if (!shown_ || !anyWantsReports())
        return;
    auto setUp = std::make_shared<SetUp>();
    settingUp_ = setUp;
    // The worker keeps to its own copies: the watch may be gone by the time it returns (or never
    // returns, stuck on a hung disk); its answer then finds nobody.
    questions_.post([this, setUp, folder = folder_, token = lifetime_.token(), generation] {
        setUp->path = shell::Namespace::fileSystemPath(folder);
        if (setUp->path) {
            setUp->trail = shell::FolderTrail(*setUp->path);
            setUp->watch = std::make_unique<shell::FolderWatch>(*setUp->path);
            setUp->goneAlready = !folder.isDesktop() && setUp->trail.path().empty() && !standsAsFolder(*setUp->path);
        }
        setUp->finish();
        answerOnGuiThread(token, [this, setUp, generation] { setUpDone(setUp, generation); });
    });
    if (setUp->waitFor(kQuickSetUp))
        setUpDone(setUp, generation);
}

void ShownFolderWatch::setUpDone(const std::shared_ptr<SetUp> &setUp, std::uint64_t generation)
{
    if (generation != generation_ || settingUp_ != setUp)
        return; // a watch that has ended since, or one taken over already
    settingUp_.reset();
    if (!setUp->path)
        return; // a virtual folder: nothing to watch
    trail_ = std::move(setUp->trail);
    thread_ = std::make_unique<TShellChangeThread>(std::move(setUp->watch), *setUp->path,
                                                   [this, generation](const FolderChange &change) {
                                                       report(generation, change);
                                                   });
    if (setUp->goneAlready) {
        // The panes go where it stood.
        answerOnGuiThread(lifetime_.token(), [this, generation] { lookWhereItStands(generation, nullptr); });
    }
}

void ShownFolderWatch::report(std::uint64_t generation, const FolderChange &change)
{
    if (generation != generation_ || !thread_)
        return; // a report of a watch that has ended since
    if (folder_.isDesktop()) {
        deliver(generation, change);
        return;
    }
    lookWhereItStands(generation, &change);
}

void ShownFolderWatch::lookWhereItStands(std::uint64_t generation, const FolderChange *change)
{
    if (generation != generation_ || folder_.isDesktop() || !thread_)
        return;
    // Whether the folder still stands where it stood asks the disk: on a worker. The watch waits
    // for the answer before it reports again (changeHandled comes after it).
    std::optional<FolderChange> report;
    if (change)
        report = *change;
    questions_.post([this, trail = trail_, folder = folder_, token = lifetime_.token(), generation,
                     report = std::move(report)] {
        Standing standing = Standing::of(trail, folder);
        answerOnGuiThread(token, [this, generation, report, standing = std::move(standing)] {
            if (generation != generation_ || !thread_)
                return;
            if (!standing.same)
                moveTo(standing.to, standing.renamed);
            else if (report)
                deliver(generation, *report);
            else
                thread_->changeHandled();
        });
    });
}

void ShownFolderWatch::deliver(std::uint64_t generation, const FolderChange &change)
{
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
