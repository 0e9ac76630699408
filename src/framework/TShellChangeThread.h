// The panes' change watch: one folder (not its sub-folders), watched on a thread of its own for
// items created, deleted, given a new name or written to, and for the folder moving.
#pragma once

#include "framework/Lifetime.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace shell {
class FolderWatch;
}

namespace framework {

// What one report carries.
struct FolderChange {
    bool contents = true; // false: only a folder above changed; the folder's items are as they were
    // Items that took a new name within the folder (old raw name, new raw name), where the system
    // tells.
    std::vector<std::pair<std::string, std::string>> renames;
};

// Reports each change to the GUI thread, where onChanged runs (through the application's posted
// tasks). After a report it waits until the GUI thread calls changeHandled() (it has read the
// branch again) before it waits for the next change, so a busy folder never floods the GUI
// thread; changes that arrive meanwhile are reported together afterwards. The watch is set up in
// the constructor, so no change made after it returns is missed. Destroying the object ends the
// watch and joins the thread; a report still on its way then never runs.
//
// Why a thread of its own and not a task runner's: the thread waits for the whole life of the
// watch, so a runner's thread would be taken for good anyway, and a queue behind it would only
// add a hop. Its join, unlike a worker's, is bounded: the thread only ever waits in
// FolderWatch::waitForChange (poll and read on the inotify descriptor, or the change handles on
// Windows, none of which a hung file system holds), woken by stop() through the watch's own wake,
// or for changeHandled() on its condition variable, which stop() wakes too.
class TShellChangeThread
{
public:
    TShellChangeThread(std::string folderPath, std::function<void(const FolderChange &)> onChanged);
    // The same over a watch set up already (on another thread: setting one up asks the disk).
    TShellChangeThread(std::unique_ptr<shell::FolderWatch> watch, std::string folderPath,
                       std::function<void(const FolderChange &)> onChanged);
    ~TShellChangeThread();
    TShellChangeThread(const TShellChangeThread &) = delete;
    TShellChangeThread &operator=(const TShellChangeThread &) = delete;

    const std::string &folderPath() const { return folderPath_; }

    // GUI thread: the change has been dealt with; the watch may wait for the next one.
    void changeHandled();

    // Any thread: end the watch; returns at once (the destructor joins).
    void stop();

    // Whether the system accepted the watch.
    bool isWatching() const;

private:
    void run();

    const std::string folderPath_;
    std::function<void(const FolderChange &)> onChanged_;
    std::unique_ptr<shell::FolderWatch> watch_;
    Lifetime lifetime_; // reports already posted are dropped once the watch is gone
    std::mutex mutex_;
    std::condition_variable handledOrStopped_;
    bool stopping_ = false;
    bool awaitingHandled_ = false;
    std::thread thread_; // last: started when everything else is in place
};

} // namespace framework
