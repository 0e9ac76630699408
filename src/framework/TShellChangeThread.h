// The folder tree's change watch: one folder, watched on a thread of its own.
#pragma once

#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace shell {
class FolderWatch;
}

namespace framework {

// Waits for the system's change notification on one folder (not its sub-folders) and reports
// each change to the GUI thread with changed(). After a report it waits until the GUI thread
// calls changeHandled() (it has read the branch again) before it waits for the next change, so
// a busy folder never floods the GUI thread; changes that arrive meanwhile are reported
// together afterwards. Destroying the object ends the watch and joins the thread.
class TShellChangeThread : public QThread
{
    Q_OBJECT

public:
    explicit TShellChangeThread(std::string folderPath, QObject *parent = nullptr);
    ~TShellChangeThread() override;

    const std::string &folderPath() const { return folderPath_; }

    // GUI thread: the change has been dealt with; the watch may wait for the next one.
    void changeHandled();

    // Any thread: end the watch; returns at once (the destructor joins).
    void stop();

    // Whether the system accepted the watch (false until the thread has started it).
    bool isWatching() const;

signals:
    // Emitted on the watch's thread; connect with a queued (or automatic) connection.
    void changed();

protected:
    void run() override;

private:
    const std::string folderPath_;
    std::unique_ptr<shell::FolderWatch> watch_;
    mutable std::mutex mutex_;
    std::condition_variable handledOrStopped_;
    bool stopping_ = false;
    bool awaitingHandled_ = false;
};

} // namespace framework
