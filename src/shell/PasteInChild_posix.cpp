/*
 * Forks a child that runs pastePaths, while the caller's thread polls a pipe for its reports and
 * outcome. Message and Reader share one layout, a length, a kind letter and raw fields, so a
 * change to one needs the same change in the other. Progress ('P') and the outcome ('O') travel
 * through reports; in lockstep a one-byte answer to each report comes back through acks. A cancel
 * travels as SIGTERM, whose handler sets the flag that the child's pastePaths reads. The parent
 * closes the child's ends after the fork, since its loop stops only at the pipe's end or an error.
 */
#include "shell/PasteInChild.h"

#include "system/Worker.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell {
namespace {

// The child's cancel flag, set from its SIGTERM handler (a lock-free atomic may be).
std::atomic<bool> childCancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Also called directly with 0 where the child itself finds a reason to stop; the store is all a
// signal handler needs to do here.
void takeCancel(int)
{
    childCancel.store(true, std::memory_order_relaxed);
}

// A write may take only part of the data, so the rest is offered again until nothing is left. On
// false, part of the data may already be sent.
bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// One message of the child's: its length, then its kind and fields.
class Message
{
public:
    // The four zero bytes hold the place of the length, which is known only in send.
    explicit Message(char kind)
        : bytes_(4, '\0')
    {
        bytes_ += kind;
    }
    // Raw bytes in the machine's own order will do, as both ends are the same program on the same
    // machine.
    void number(std::uint64_t value) { bytes_.append(reinterpret_cast<const char *>(&value), sizeof value); }
    void text(const std::string &value)
    {
        number(value.size());
        bytes_ += value;
    }
    void texts(const std::vector<std::string> &values)
    {
        number(values.size());
        for (const std::string &value : values)
            text(value);
    }
    bool send(int fd)
    {
        // The length leaves out its own four bytes: a 'P' with a name of 4 bytes has 1 + 4 * 8 + 8
        // + 4 = 45, and 49 bytes are sent.
        const auto length = static_cast<std::uint32_t>(bytes_.size() - 4);
        std::memcpy(bytes_.data(), &length, 4);
        return writeAll(fd, bytes_.data(), bytes_.size());
    }

private:
    std::string bytes_;
};

// Reads what Message wrote; false once past its end.
class Reader
{
public:
    explicit Reader(std::string_view bytes)
        : bytes_(bytes)
    {
    }
    bool number(std::uint64_t &value)
    {
        if (bytes_.size() < sizeof value)
            return false;
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return true;
    }
    bool text(std::string &value)
    {
        std::uint64_t size = 0;
        if (!number(size) || bytes_.size() < size)
            return false;
        value.assign(bytes_.substr(0, size));
        bytes_.remove_prefix(size);
        return true;
    }
    bool texts(std::vector<std::string> &values)
    {
        // Each text takes at least the eight bytes of its size, so a count above the bytes left
        // cannot be true; refusing it first keeps resize from a huge allocation.
        std::uint64_t count = 0;
        if (!number(count) || count > bytes_.size())
            return false;
        values.resize(count);
        for (std::string &value : values) {
            if (!text(value))
                return false;
        }
        return true;
    }

private:
    // A view only: the bytes must stay in place while the reader is used.
    std::string_view bytes_;
};

// The child's observer: each report goes down the pipe; a parent that is gone is a cancel.
class ReportsToParent final : public PasteObserver
{
public:
    ReportsToParent(int reports, int acks, bool lockstep)
        : reports_(reports)
        , acks_(acks)
        , lockstep_(lockstep)
    {
    }
    void progressed(const PasteProgress &progress) override
    {
        Message message('P');
        message.number(progress.itemsDone);
        message.number(progress.itemsTotal);
        message.number(progress.bytesDone);
        message.number(progress.bytesTotal);
        message.text(progress.currentName);
        if (!message.send(reports_)) {
            takeCancel(0);
            return;
        }
        if (!lockstep_)
            return;
        char ack;
        for (;;) {
            const ssize_t got = ::read(acks_, &ack, 1);
            if (got == 1)
                return;
            // An interrupted wait goes on unless the signal was the cancel; the end of the socket
            // or another error counts as a cancel too.
            if (got < 0 && errno == EINTR && !childCancel.load(std::memory_order_relaxed))
                continue;
            takeCancel(0);
            return;
        }
    }

private:
    int reports_;
    int acks_;
    bool lockstep_;
};

[[noreturn]] void runChild(pid_t parent, int reports, int acks, bool lockstep,
                           const std::vector<std::string> &sourcePaths, const std::string &targetFolder, PasteMode mode)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    struct sigaction action {};
    action.sa_handler = takeCancel;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr); // no SA_RESTART: a wait for the parent's answer ends
    ::signal(SIGPIPE, SIG_IGN);
    // A forked child inherits the calling thread's signal mask. Were SIGTERM blocked there, the
    // cancel would stay pending and never reach the handler.
    sigset_t cancel;
    sigemptyset(&cancel);
    sigaddset(&cancel, SIGTERM);
    ::pthread_sigmask(SIG_UNBLOCK, &cancel, nullptr);
    if (::getppid() != parent)
        takeCancel(0); // the parent went before the watch on it was set

    ReportsToParent observer(reports, acks, lockstep);
    PasteOutcome outcome;
    // An exception going further would unwind into the caller's frames inside the child. Its text
    // becomes an error instead; outcome is then still empty, so no pasted paths are told.
    try {
        outcome = pastePaths(sourcePaths, targetFolder, mode, {&childCancel, &observer});
    } catch (const std::exception &error) {
        outcome.errors.push_back(error.what());
    }
    Message message('O');
    message.number(outcome.cancelled ? 1 : 0);
    message.texts(outcome.errors);
    message.texts(outcome.pastedPaths);
    message.send(reports);
    ::_exit(0); // nothing of the parent's (its atexit work, its buffered output) is the child's
}

// Collects the child without holding up the caller: one look now, and a blocking wait on a worker
// if it is still ending.
void reap(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child)
        return;
    try {
        sys::startWorker([child] {
            int ended = 0;
            while (::waitpid(child, &ended, 0) < 0 && errno == EINTR) {
            }
        });
    } catch (const std::system_error &) {
        // No worker: the child stays a zombie until the program ends.
    }
}

} // namespace

PasteOutcome pastePathsInChild(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                               PasteMode mode, const PasteControl &control, bool lockstep)
{
    int reports[2];
    int acks[2];
    // Up to the fork nothing has been pasted, so each fallback can run the whole paste here
    // without doing anything twice. Close-on-exec keeps a program started meanwhile from holding
    // the write end and delaying the pipe's end.
    if (::pipe2(reports, O_CLOEXEC) != 0)
        return pastePaths(sourcePaths, targetFolder, mode, control);
    // A socket rather than a pipe for the answers, so that answering a child that has just ended
    // (a cancel) gives an error, not this process a SIGPIPE.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, acks) != 0) {
        ::close(reports[0]);
        ::close(reports[1]);
        return pastePaths(sourcePaths, targetFolder, mode, control);
    }
    // Taken before the fork, so that the child can compare it with its getppid.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
        runChild(parent, reports[1], acks[0], lockstep, sourcePaths, targetFolder, mode);
    ::close(reports[1]);
    ::close(acks[0]);
    if (child < 0) {
        ::close(reports[0]);
        ::close(acks[1]);
        return pastePaths(sourcePaths, targetFolder, mode, control);
    }

    std::optional<PasteOutcome> outcome;
    PasteProgress progress;
    std::string pending;
    bool cancelSent = false;
    for (;;) {
        // The signal goes once, and reading goes on: the child still has to clean up and tell its
        // outcome.
        if (!cancelSent && control.cancel && control.cancel->load()) {
            ::kill(child, SIGTERM);
            cancelSent = true;
        }
        pollfd ready{reports[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, 50); // the cancel flag is looked at this often
        if (polled == 0 || (polled < 0 && errno == EINTR))
            continue;
        char chunk[16384];
        const ssize_t got = polled < 0 ? -1 : ::read(reports[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(chunk, static_cast<std::size_t>(got));
        std::size_t at = 0;
        // A read may end inside a message. With two messages of 49 bytes and 60 bytes read, the
        // first is handled and the 11 bytes left wait in pending for the next read.
        while (pending.size() - at >= 4) {
            std::uint32_t length = 0;
            std::memcpy(&length, pending.data() + at, 4);
            if (pending.size() - at - 4 < length)
                break;
            const std::string_view body(pending.data() + at + 4, length);
            at += 4 + length;
            // Without a kind letter there is nothing to look at, and substr(1) would throw.
            if (body.empty())
                continue;
            Reader reader(body.substr(1));
            if (body[0] == 'P') {
                // Decoded aside, so that a report that does not read whole changes nothing and is
                // not shown.
                PasteProgress next;
                if (reader.number(next.itemsDone) && reader.number(next.itemsTotal) && reader.number(next.bytesDone)
                    && reader.number(next.bytesTotal) && reader.text(next.currentName)) {
                    progress = std::move(next);
                    if (control.observer)
                        control.observer->progressed(progress);
                }
                // Answered even when the report could not be read, or the child would wait on.
                // Coming after the observer, the answer holds the child until that has returned.
                if (lockstep) {
                    const char answer = 'a';
                    while (::send(acks[1], &answer, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
                    }
                }
            } else if (body[0] == 'O') {
                PasteOutcome told;
                std::uint64_t cancelled = 0;
                if (reader.number(cancelled) && reader.texts(told.errors) && reader.texts(told.pastedPaths)) {
                    told.cancelled = cancelled != 0;
                    // The loop still runs on to the pipe's end, which comes when the child exits.
                    outcome = std::move(told);
                }
            }
        }
        // Done once the loop is over, because body and the reader look into pending.
        pending.erase(0, at);
    }
    ::close(reports[0]);
    ::close(acks[1]);
    reap(child);
    if (outcome)
        return *outcome;
    // The child ended without a whole outcome. After a cancel that counts as cancelled, without an
    // error; which items arrived is unknown, so pastedPaths stays empty.
    PasteOutcome lost;
    lost.cancelled = cancelSent;
    if (!cancelSent)
        lost.errors.push_back("The paste ended before it could tell how far it came; look in \"" + targetFolder
                              + "\" for what arrived");
    return lost;
}

} // namespace shell
