#include "shell/FolderWatch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;

// How long changes may keep arriving before the burst counts as over, and the longest a burst
// is held back, so that a steady stream of changes is still reported now and then.
constexpr int kSettleMs = 30;
constexpr auto kMaxHoldBack = std::chrono::milliseconds(300);

// Writes (IN_MODIFY) and touches (IN_ATTRIB) too: a row shows the size and date on the disk.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB
                                | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A folder above only matters when it moves: the watched folder then has another path. The
// folder's own parent tells of the folder's deletion too: while something holds the folder open
// (a pane reading it) the folder's own watch hears nothing of it until the last one closes it.
constexpr std::uint32_t kAncestorMask = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kParentMask = kAncestorMask | IN_DELETE | IN_MOVED_FROM;

constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

} // namespace

struct FolderWatch::Platform {
    int inotifyFd = -1;
    // Written by the watching thread when the folder goes; read by isWatching() on any thread.
    std::atomic<int> watchDescriptor{-1};
    int wakeFd = -1;
    Renames renames;
    // A move out of the folder waits here for its move in (same cookie) within the burst.
    std::vector<std::pair<std::uint32_t, std::string>> movedOut;

    ~Platform()
    {
        if (inotifyFd >= 0)
            ::close(inotifyFd); // drops the watches with it
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    struct Drained {
        bool alive = true;    // the folder is still there
        bool contents = false; // an event of the folder's own (not of a folder above)
    };

    // Reads every pending event; alive goes false once the folder itself is gone, after which
    // the kernel has dropped the watch.
    void drain(Drained &out)
    {
        alignas(inotify_event) char buffer[16 * 1024];
        const int own = watchDescriptor;
        for (;;) {
            const ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->wd != own)
                    continue; // a folder above moved: the caller looks where the folder is now
                out.contents = true;
                if (event->mask & kGone)
                    out.alive = false;
                const std::string name = event->len ? std::string(event->name) : std::string();
                if (event->mask & IN_MOVED_FROM)
                    movedOut.emplace_back(event->cookie, name);
                if (event->mask & IN_MOVED_TO) {
                    for (auto it = movedOut.begin(); it != movedOut.end(); ++it) {
                        if (it->first == event->cookie) {
                            renames.emplace_back(std::move(it->second), name);
                            movedOut.erase(it);
                            break;
                        }
                    }
                }
            }
        }
    }

    void stopWatching()
    {
        const int descriptor = watchDescriptor.exchange(-1);
        if (descriptor >= 0)
            ::inotify_rm_watch(inotifyFd, descriptor); // a moved folder is no longer ours
    }
};

FolderWatch::FolderWatch(const std::string &folderPath)
    : platform_(std::make_unique<Platform>())
{
    platform_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    platform_->inotifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (platform_->inotifyFd < 0 || folderPath.empty())
        return;
    platform_->watchDescriptor = ::inotify_add_watch(platform_->inotifyFd, folderPath.c_str(), kMask);
    if (platform_->watchDescriptor < 0)
        return;
    // Every folder above, up to the root, on the same descriptor: one of them moving moves ours.
    std::uint32_t mask = kParentMask;
    for (std::size_t slash = folderPath.find_last_of('/'); slash != std::string::npos && slash > 0;
         slash = folderPath.find_last_of('/', slash - 1)) {
        ::inotify_add_watch(platform_->inotifyFd, folderPath.substr(0, slash).c_str(), mask);
        mask = kAncestorMask;
    }
    if (folderPath.size() > 1 && folderPath.front() == '/')
        ::inotify_add_watch(platform_->inotifyFd, "/", mask);
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::isWatching() const
{
    return platform_->watchDescriptor >= 0;
}

const FolderWatch::Renames &FolderWatch::renames() const
{
    return platform_->renames;
}

FolderWatch::Outcome FolderWatch::waitForChange()
{
    Platform &p = *platform_;
    p.renames.clear();
    p.movedOut.clear();
    pollfd fds[2] = {{p.wakeFd, POLLIN, 0}, {p.inotifyFd, POLLIN, 0}};
    const nfds_t count = p.watchDescriptor >= 0 ? 2 : 1;
    if (p.wakeFd < 0)
        return Outcome::Woken; // no way to be woken: never block for good
    for (;;) {
        if (::poll(fds, count, -1) < 0)
            continue; // EINTR
        if (fds[0].revents)
            return Outcome::Woken;
        if (count == 2 && fds[1].revents)
            break;
    }

    // Let the burst settle: keep reading while changes follow close behind.
    const Clock::time_point first = Clock::now();
    Platform::Drained drained;
    p.drain(drained);
    while (drained.alive && Clock::now() - first < kMaxHoldBack) {
        if (::poll(fds, 2, kSettleMs) <= 0)
            break;
        if (fds[0].revents)
            return Outcome::Woken;
        p.drain(drained);
    }
    if (!drained.alive)
        p.stopWatching();
    return drained.contents ? Outcome::Changed : Outcome::PlaceChanged;
}

void FolderWatch::wake()
{
    if (platform_->wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(platform_->wakeFd, &one, sizeof one);
    }
}

} // namespace shell
