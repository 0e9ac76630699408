// The system's change notification for one folder (not its sub-folders): items created, deleted,
// given a new name or written to in it, and the folder or a folder above it moved or deleted.
// Used by the panes' change watch on its own thread.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
        Changed,      // something changed in the folder, or the folder itself went or moved
        PlaceChanged, // only a folder above it changed (Windows: a sub-folder of one came, went or
                      // took a new name): the folder may stand elsewhere now, its items are as they were
        Woken,        // wake() was called
    };

    // Blocks until the folder changes or wake() is called. After a change it takes in every
    // change that follows close behind (up to a short limit), so that a burst of thousands of
    // changes is reported once. When the folder itself goes away, that is the last change.
    Outcome waitForChange();

    // The items that took a new name within the folder in the last change (old name, new name),
    // where the system tells; raw name bytes.
    using Renames = std::vector<std::pair<std::string, std::string>>;
    const Renames &renames() const;

    // Makes the running or the next waitForChange() return Woken, from any thread. Sticky.
    void wake();

    struct Platform;

private:
    std::unique_ptr<Platform> platform_;
};

} // namespace shell
