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

constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

struct FolderWatch::Platform {
    int inotifyFd = -1;
    // Written by the watching thread when the folder goes; read by isWatching() on any thread.
    std::atomic<int> watchDescriptor{-1};
    int wakeFd = -1;

    ~Platform()
    {
        if (inotifyFd >= 0)
            ::close(inotifyFd); // drops the watch with it
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    bool woken() const
    {
        pollfd p{wakeFd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Reads every pending event; returns false once the folder itself is gone, after which
    // the kernel has dropped the watch.
    bool drain()
    {
        alignas(inotify_event) char buffer[16 * 1024];
        bool alive = true;
        for (;;) {
            const ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                    alive = false;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return alive;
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
    if (platform_->inotifyFd >= 0 && !folderPath.empty())
        platform_->watchDescriptor = ::inotify_add_watch(platform_->inotifyFd, folderPath.c_str(), kMask);
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::isWatching() const
{
    return platform_->watchDescriptor >= 0;
}

FolderWatch::Outcome FolderWatch::waitForChange()
{
    Platform &p = *platform_;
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
    bool alive = p.drain();
    while (alive && Clock::now() - first < kMaxHoldBack) {
        if (::poll(fds, 2, kSettleMs) <= 0)
            break;
        if (fds[0].revents)
            return Outcome::Woken;
        alive = p.drain();
    }
    if (!alive)
        p.stopWatching();
    return Outcome::Changed;
}

void FolderWatch::wake()
{
    if (platform_->wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(platform_->wakeFd, &one, sizeof one);
    }
}

} // namespace shell
