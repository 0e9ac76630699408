#include "framework/EntrySettler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace framework {

struct EntrySettler::Settling::State {
    struct Item {
        std::uint32_t entry;
        shell::ItemIdList id;
        std::uint8_t flags;
    };
    std::vector<Item> items;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    Ask ask;
    Lifetime::Token token;
    Answers onAnswers;
    std::mutex mutex;
    std::vector<Answer> ready; // answered, not yet taken by the GUI thread
    std::size_t answered = 0;
    std::condition_variable answerCame;
    bool adopted = false;      // token and onAnswers are set: answers go to the GUI thread
    bool posted = false;       // a hand-over to the GUI thread is on its way
};

EntrySettler::Settling::~Settling()
{
    stop();
}

EntrySettler::Settling &EntrySettler::Settling::operator=(Settling &&other) noexcept
{
    if (this != &other) {
        stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

void EntrySettler::Settling::stop()
{
    if (state_)
        state_->stopped = true;
    state_.reset();
}

EntrySettler::EntrySettler(int maxThreads)
    : ask_(shell::Namespace::settledFlags)
    , maxThreads_(maxThreads < 1 ? 1 : maxThreads)
    , runner_(maxThreads_)
{
}

bool EntrySettler::needsSettling(const shell::FolderListing &listing)
{
    return std::any_of(listing.entries.begin(), listing.entries.end(),
                       [](const shell::FolderListing::Entry &entry) { return entry.flags & shell::IsUnsettled; });
}

std::shared_ptr<EntrySettler::Settling::State> EntrySettler::start(const shell::ItemIdList &folder,
                                                                   const shell::FolderListing &listing)
{
    auto state = std::make_shared<Settling::State>();
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const shell::FolderListing::Entry &entry = listing.entries[i];
        if (entry.flags & shell::IsUnsettled)
            state->items.push_back({static_cast<std::uint32_t>(i), folder.child(entry.kind, listing.name(i)), entry.flags});
    }
    if (state->items.empty())
        return nullptr;
    state->ask = ask_;
    // Each thread takes the next entry not yet taken: a stuck entry holds up only its thread.
    const auto work = [state] {
        for (std::size_t i = state->next++; i < state->items.size() && !state->stopped; i = state->next++) {
            const Settling::State::Item &item = state->items[i];
            const std::uint8_t flags = static_cast<std::uint8_t>(state->ask(item.id, item.flags) & ~shell::IsUnsettled);
            const std::lock_guard lock(state->mutex);
            state->ready.push_back({item.entry, flags});
            ++state->answered;
            state->answerCame.notify_all();
            hand(state);
        }
    };
    const std::size_t threads = std::min(state->items.size(), static_cast<std::size_t>(maxThreads_));
    for (std::size_t t = 0; t < threads; ++t)
        runner_.post(work);
    return state;
}

void EntrySettler::hand(const std::shared_ptr<Settling::State> &state)
{
    if (!state->adopted || state->posted || state->ready.empty())
        return; // nobody to hand to yet, or the hand-over on its way takes these too
    state->posted = true;
    answerOnGuiThread(state->token, [state] {
        std::vector<Answer> answers;
        {
            const std::lock_guard hold(state->mutex);
            answers.swap(state->ready);
            state->posted = false;
        }
        if (!state->stopped && !answers.empty())
            state->onAnswers(std::move(answers));
    });
}

EntrySettler::Settling EntrySettler::settle(const shell::ItemIdList &folder, const shell::FolderListing &listing,
                                            Lifetime::Token token, Answers onAnswers)
{
    Settling settling(start(folder, listing));
    adopt(settling, std::move(token), std::move(onAnswers));
    return settling;
}

EntrySettler::Settling EntrySettler::settleWithin(const shell::ItemIdList &folder, shell::FolderListing &listing, int ms)
{
    std::shared_ptr<Settling::State> state = start(folder, listing);
    if (!state)
        return {};
    std::unique_lock lock(state->mutex);
    state->answerCame.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                               [&] { return state->answered == state->items.size(); });
    for (const Answer &answer : state->ready)
        listing.entries[answer.entry].flags = answer.flags;
    state->ready.clear();
    return Settling(std::move(state));
}

void EntrySettler::adopt(Settling &settling, Lifetime::Token token, Answers onAnswers)
{
    if (!settling.state_)
        return;
    const std::lock_guard lock(settling.state_->mutex);
    settling.state_->token = std::move(token);
    settling.state_->onAnswers = std::move(onAnswers);
    settling.state_->adopted = true;
    hand(settling.state_);
}

} // namespace framework
