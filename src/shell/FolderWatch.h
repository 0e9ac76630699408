// The system's change notification for one folder (not its sub-folders): items created,
// deleted or given a new name in it. Used by the tree's change watch on its own thread.
#pragma once

#include <memory>
#include <string>

namespace shell {

class FolderWatch
{
public:
    // Starts watching; a folder that cannot be watched (gone, unreadable, no such system
    // service) gives a watch that only ever returns Woken.
    explicit FolderWatch(const std::string &folderPath);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    bool isWatching() const;

    enum class Outcome {
        Changed, // something changed; a burst of changes comes back as one
        Woken,   // wake() was called
    };

    // Blocks until the folder changes or wake() is called. After a change it takes in every
    // change that follows close behind (up to a short limit), so that a burst of thousands of
    // changes is reported once. When the folder itself goes away, that is the last change.
    Outcome waitForChange();

    // Makes the running or the next waitForChange() return Woken, from any thread. Sticky.
    void wake();

    struct Platform;

private:
    std::unique_ptr<Platform> platform_;
};

} // namespace shell
