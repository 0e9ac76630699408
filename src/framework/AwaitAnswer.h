// Asking the file system from a handler without freezing the window. A folder's path, whether it
// exists, where a path leads: each may reach a disk or a network share that stops answering for
// minutes, so the question goes to a worker, and the handler lets the window go on (painting,
// input, posted tasks, other handlers nested inside this one) until the answer is in. Then the
// handler goes on in the order it had, as if the question had been asked in place.
//
// - An answer that comes within a few milliseconds is taken without running any message, so a
//   quick disk changes nothing in what runs when.
// - While it waits longer, the busy pointer shows.
// - stillWanted is asked after every round of messages: once it turns false (a newer request of
//   the same kind, run nested in the wait, took this one's place) the wait ends Superseded, and
//   the answer, whenever it comes, is dropped. The same for Closing: the message loop has been
//   asked to end (the main window was closed), and the handler should return at once.
// - The worker may stay in its system call for good: nothing waits for it after the wait ends.
// - An error the question raises is raised again on the GUI thread, where the wait returns.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace framework {

enum class AwaitOutcome { Answered, Superseded, Closing };

// The wait itself: work runs on a worker; Answered once it has returned.
AwaitOutcome awaitWork(std::function<void()> work, const std::function<bool()> &stillWanted = {});

// question's answer in answer when Answered; answer is left alone otherwise.
template <class Answer, class Question>
AwaitOutcome awaitAnswer(Question question, Answer &answer, const std::function<bool()> &stillWanted = {})
{
    struct Slot {
        std::optional<Answer> answer;
        std::exception_ptr error;
    };
    // Shared with the worker, which may outlive this call (abandoned in a hung system call).
    auto slot = std::make_shared<Slot>();
    const AwaitOutcome outcome = awaitWork(
        [slot, question = std::move(question)]() mutable {
            try {
                slot->answer.emplace(question());
            } catch (...) {
                slot->error = std::current_exception();
            }
        },
        stillWanted);
    if (outcome != AwaitOutcome::Answered)
        return outcome;
    if (slot->error)
        std::rethrow_exception(slot->error);
    answer = std::move(*slot->answer);
    return outcome;
}

} // namespace framework
