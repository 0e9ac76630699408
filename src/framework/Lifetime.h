// The one lifetime token for work handed to other threads. An owner (a pane's rows, a tree's
// nodes) holds a Lifetime; the work it starts carries a Token; an answer that the work sends back
// with answerOnGuiThread runs on the GUI thread only while the owner still lives. Ending the
// Lifetime (its destructor, or renew() for answers of earlier work only) never waits for the work.
#pragma once

#include <functional>
#include <memory>

namespace framework {

class Lifetime
{
public:
    class Token
    {
    public:
        Token() = default;
        // Whether the owner still lives. On the GUI thread only: the owner ends there.
        bool alive() const { return alive_ && *alive_; }

    private:
        friend class Lifetime;
        explicit Token(std::shared_ptr<bool> alive)
            : alive_(std::move(alive))
        {
        }
        std::shared_ptr<bool> alive_;
    };

    Lifetime()
        : alive_(std::make_shared<bool>(true))
    {
    }
    ~Lifetime() { *alive_ = false; }
    Lifetime(const Lifetime &) = delete;
    Lifetime &operator=(const Lifetime &) = delete;

    Token token() const { return Token(alive_); }
    // Ends the tokens given out so far; later ones live on.
    void renew()
    {
        *alive_ = false;
        alive_ = std::make_shared<bool>(true);
    }

private:
    std::shared_ptr<bool> alive_;
};

// Runs task on the GUI thread, through the application's posting, if the token's owner still
// lives by then. Any thread may call it, at any time: after the application is gone the task is
// dropped, so work that outlives the window (abandoned in a hung system call) has nowhere to go.
void answerOnGuiThread(Lifetime::Token token, std::function<void()> task);

} // namespace framework
