// Asks the kinds of a listing's unsettled entries (links, entries of unknown type: see
// shell::IsUnsettled) apart from the listing, on threads of their own, so that one whose target
// hangs holds its own thread and nothing else: the other entries' answers come as they are known,
// gathered into batches, on the GUI thread.
//
// Up to maxThreads entries are asked at once; entries stuck on a hung target keep their threads,
// and once every thread is stuck the rest wait (their rows and nodes stay as listed). An answer
// goes back only while the token given with it lives; a settle that is no longer wanted
// (Settling's end) stops asking after the entries under way.
#pragma once

#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "shell/ItemIdList.h"
#include "shell/Namespace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace framework {

class EntrySettler
{
public:
    struct Answer {
        std::uint32_t entry; // in the listing given
        std::uint8_t flags;  // never IsUnsettled
    };
    using Answers = std::function<void(std::vector<Answer> &&answers)>;
    // What tells an item's kind (the namespace by default); tests put in one they can hold.
    using Ask = std::function<std::uint8_t(const shell::ItemIdList &item, std::uint8_t listedFlags)>;

    // A settle under way; ending it (its destructor) stops the asking of entries not yet asked.
    class Settling
    {
    public:
        Settling() = default;
        ~Settling();
        Settling(Settling &&) noexcept = default;
        Settling &operator=(Settling &&other) noexcept;
        Settling(const Settling &) = delete;
        Settling &operator=(const Settling &) = delete;

    private:
        friend class EntrySettler;
        struct State;
        explicit Settling(std::shared_ptr<State> state)
            : state_(std::move(state))
        {
        }
        void stop();
        std::shared_ptr<State> state_;

    public:
        bool active() const { return state_ != nullptr; }
    };

    explicit EntrySettler(int maxThreads = 8);
    // How long a reader's settleWithin waits by default: long enough for links on a local disk.
    static constexpr int kReaderWait = 25;

    void setAsk(Ask ask) { ask_ = std::move(ask); }

    // Whether the listing holds an entry to settle.
    static bool needsSettling(const shell::FolderListing &listing);
    // Starts asking about the listing's unsettled entries; answers (one batch or more, each entry
    // once) go to onAnswers on the GUI thread while token lives. Nothing to ask: nothing happens.
    [[nodiscard]] Settling settle(const shell::ItemIdList &folder, const shell::FolderListing &listing,
                                  Lifetime::Token token, Answers onAnswers);
    // For a reader on a worker: starts asking as settle does, waits up to ms for the answers and
    // writes those that came into listing (their entries are settled); the others stay unsettled,
    // and their answers go to whoever adopts the returned settle. Links that answer at once so
    // take their places before anything is shown.
    [[nodiscard]] Settling settleWithin(const shell::ItemIdList &folder, shell::FolderListing &listing, int ms);
    // On the GUI thread: the answers of a settle from settleWithin that are still to come (and
    // those that came since) go to onAnswers while token lives.
    static void adopt(Settling &settling, Lifetime::Token token, Answers onAnswers);

private:
    std::shared_ptr<Settling::State> start(const shell::ItemIdList &folder, const shell::FolderListing &listing);
    static void hand(const std::shared_ptr<Settling::State> &state); // with the lock held

    Ask ask_;
    int maxThreads_;
    TaskRunner runner_;
};

} // namespace framework
