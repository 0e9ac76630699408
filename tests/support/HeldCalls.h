// Calls that stand for system calls on a hung disk: a call with a held key stays inside until
// the test lets that key go. Any thread may call; the test thread holds and lets go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace testsupport {

class HeldCalls
{
public:
    void hold(const std::string &key)
    {
        const std::lock_guard lock(mutex_);
        held_.insert(key);
    }
    void release(const std::string &key)
    {
        {
            const std::lock_guard lock(mutex_);
            held_.erase(key);
        }
        changed_.notify_all();
    }
    // Called by the stand-in: returns once key is not held (at once if it never was).
    void pass(const std::string &key)
    {
        std::unique_lock lock(mutex_);
        if (held_.count(key))
            ++inside_;
        changed_.notify_all();
        if (!held_.count(key))
            return;
        changed_.wait(lock, [&] { return !held_.count(key); });
        --inside_;
        changed_.notify_all();
    }
    // How many calls wait inside now.
    int inside()
    {
        const std::lock_guard lock(mutex_);
        return inside_;
    }
    // Waits until n calls are inside (or a few seconds pass); true when they are.
    bool waitInside(int n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return inside_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    int inside_ = 0;
};

} // namespace testsupport
