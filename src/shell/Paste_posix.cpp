#include "shell/Paste.h"

#include "shell/FileContentCopy.h"
#include "shell/FileNames.h"
#include "shell/UserDirs.h"
#include "shell/PathOperations.h"
#include "shell/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr int kMaxNameTries = 10000;

// How the creation of one copy ended.
enum class Created { Yes, NameTaken, Failed, Cancelled };

// The names in a folder, without "." and "..".
bool folderEntries(int folderFd, std::vector<std::string> &names)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return false;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

constexpr int kCancelled = -1; // not an errno value

// One paste's counts, its cancel flag and whom to tell of progress.
class PasteRun
{
public:
    explicit PasteRun(const PasteControl &control)
        : control_(control)
    {
    }

    bool cancelRequested() const { return control_.cancel && control_.cancel->load(std::memory_order_relaxed); }
    PasteProgress &progress() { return progress_; }
    void report()
    {
        if (control_.observer)
            control_.observer->progressed(progress_);
    }
    void startItem(const std::string &shownPath)
    {
        progress_.currentName = shownPath;
        report();
    }
    void addBytes(std::uint64_t bytes)
    {
        progress_.bytesDone += bytes;
        report();
    }
    void itemsDone(std::uint64_t items, std::uint64_t bytes = 0)
    {
        progress_.itemsDone += items;
        progress_.bytesDone += bytes;
        report();
    }

private:
    const PasteControl &control_;
    PasteProgress progress_;
};

// How much one source holds: itself and everything below it, and the bytes of its files.
struct Tally {
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
};

// Counts what a copy of the item would make; false when the paste was cancelled meanwhile.
// What cannot be read is left out: the copy reports it.
bool countTree(int folderFd, const std::string &name, const struct stat &st, Tally &tally, const PasteRun &run)
{
    ++tally.items;
    if (S_ISREG(st.st_mode))
        tally.bytes += static_cast<std::uint64_t>(st.st_size);
    if (!S_ISDIR(st.st_mode))
        return true;
    if (run.cancelRequested())
        return false;
    const UniqueFd inner(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> children;
    if (!inner || !folderEntries(inner.get(), children))
        return true;
    for (const std::string &child : children) {
        struct stat childSt;
        if (::fstatat(inner.get(), child.c_str(), &childSt, AT_SYMLINK_NOFOLLOW) == 0
            && !countTree(inner.get(), child, childSt, tally, run))
            return false;
    }
    return true;
}

// 0, the errno of a failure, or kCancelled when the paste was cancelled between two chunks.
int copyBytes(int from, int to, PasteRun &run)
{
    const int result = copyFileContent(
        from, to, [&run] { return run.cancelRequested(); }, [&run](std::uint64_t bytes) { run.addBytes(bytes); });
    return result == kFileCopyCancelled ? kCancelled : result;
}

// Removes an item and, for a folder, everything in it. Returns 0 or the first errno.
// made: the tree is a partial copy this paste made. Its folders may carry a read-only mode
// taken from their sources, which would keep their content in; they are made writable first.
// A user's own folders are never changed so.
int removeTree(int folderFd, const std::string &name, bool made)
{
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(folderFd, name.c_str(), 0) == 0 ? 0 : errno;
    if (made && (st.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmodat(folderFd, name.c_str(), S_IRWXU, 0);
    const UniqueFd inner(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> children;
    if (!inner || !folderEntries(inner.get(), children))
        return errno ? errno : EIO;
    for (const std::string &child : children) {
        if (const int error = removeTree(inner.get(), child, made))
            return error;
    }
    return ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Copies one item (recursively for folders) from fromFd/fromName to toFd/toName, which must not
// exist. shownPath names the source in messages. Problems inside a folder are collected and the
// copy goes on with the next item. Cancelled: nothing is left at toName.
class TreeCopier
{
public:
    TreeCopier(std::vector<std::string> &errors, PasteRun &run)
        : errors_(errors)
        , run_(run)
    {
    }

    Created copy(int fromFd, const std::string &fromName, int toFd, const std::string &toName,
                 const std::string &shownPath)
    {
        if (run_.cancelRequested())
            return Created::Cancelled;
        struct stat st;
        if (::fstatat(fromFd, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(shownPath, errno);
        run_.startItem(shownPath);
        if (S_ISREG(st.st_mode))
            return copyFile(fromFd, fromName, toFd, toName, st, shownPath);
        if (S_ISLNK(st.st_mode))
            return copyLink(fromFd, fromName, toFd, toName, st, shownPath);
        if (S_ISDIR(st.st_mode))
            return copyFolder(fromFd, fromName, toFd, toName, st, shownPath);
        errors_.push_back("Skipped \"" + shownPath + "\": special files (pipes, sockets, devices) are not copied");
        run_.itemsDone(1);
        return Created::Failed;
    }

private:
    Created fail(const std::string &shownPath, int error)
    {
        errors_.push_back(operationError("Cannot copy", shownPath, error));
        return Created::Failed;
    }

    Created copyFile(int fromFd, const std::string &fromName, int toFd, const std::string &toName,
                     const struct stat &st, const std::string &shownPath)
    {
        const UniqueFd in(::openat(fromFd, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in)
            return fail(shownPath, errno);
        const UniqueFd out(
            ::openat(toFd, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
        if (!out)
            return errno == EEXIST ? Created::NameTaken : fail(shownPath, errno);
        if (const int error = copyBytes(in.get(), out.get(), run_)) {
            ::unlinkat(toFd, toName.c_str(), 0); // no half file that looks like a copy
            return error == kCancelled ? Created::Cancelled : fail(shownPath, error);
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        run_.itemsDone(1);
        return Created::Yes;
    }

    Created copyLink(int fromFd, const std::string &fromName, int toFd, const std::string &toName,
                     const struct stat &st, const std::string &shownPath)
    {
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlinkat(fromFd, fromName.c_str(), target.data(), target.size());
        if (length < 0)
            return fail(shownPath, errno);
        target.resize(static_cast<std::size_t>(length));
        if (::symlinkat(target.c_str(), toFd, toName.c_str()) != 0)
            return errno == EEXIST ? Created::NameTaken : fail(shownPath, errno);
        run_.itemsDone(1);
        return Created::Yes;
    }

    Created copyFolder(int fromFd, const std::string &fromName, int toFd, const std::string &toName,
                       const struct stat &st, const std::string &shownPath)
    {
        // Owner-writable while it fills; the folder's own mode is set at the end.
        if (::mkdirat(toFd, toName.c_str(), 0700) != 0)
            return errno == EEXIST ? Created::NameTaken : fail(shownPath, errno);
        const UniqueFd from(::openat(fromFd, fromName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const UniqueFd to(::openat(toFd, toName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        std::vector<std::string> children;
        if (!from || !to || !folderEntries(from.get(), children)) {
            fail(shownPath, errno ? errno : EIO);
            run_.itemsDone(1);
            return Created::Yes; // the folder exists; its content is incomplete
        }
        for (const std::string &child : children) {
            switch (copy(from.get(), child, to.get(), child, joinPath(shownPath, child))) {
            case Created::Cancelled:
                removeTree(toFd, toName, true);
                return Created::Cancelled;
            case Created::NameTaken:
                fail(joinPath(shownPath, child), EEXIST); // someone else writes into our new folder
                break;
            case Created::Yes:
            case Created::Failed:
                break;
            }
        }
        ::fchmodat(toFd, toName.c_str(), st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID), 0);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(toFd, toName.c_str(), times, AT_SYMLINK_NOFOLLOW);
        run_.itemsDone(1);
        return Created::Yes;
    }

    std::vector<std::string> &errors_;
    PasteRun &run_;
};

bool sameFolder(int a, int b)
{
    struct stat sa, sb;
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Where one source went: its new name (empty when it did not arrive), or that the paste was
// cancelled while it was under way, which leaves no trace of it in the target.
struct Placed {
    std::string name;
    bool cancelled = false;
};

// The hidden name a copy is made under until it is complete. A copy that never completes (the
// paste was cancelled, failed, or the program ended while a call into a hung file system never
// returned) is never taken for the item itself: only a complete copy gets the item's name.
std::string temporaryName(int n)
{
    return ".vireldo-paste-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

// A file copied into an unnamed file of the target's file system (O_TMPFILE), which is linked
// under the first free variant of its name once whole: a copy cut short, even by the program's
// end, leaves nothing at all. Nothing is done, and std::nullopt returned, where the item is no
// regular file or the file system makes no unnamed files; the caller then copies by name.
std::optional<Placed> copyFileUnnamed(int fromFd, const std::string &name, int toFd, std::size_t maxName,
                                      const std::string &shownPath, std::vector<std::string> &errors, PasteRun &run)
{
    struct stat st;
    if (::fstatat(fromFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (run.cancelRequested())
        return Placed{{}, true};
    run.startItem(shownPath); // the item is under way from its first call on the target
    const UniqueFd out(::openat(toFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, st.st_mode & 0777));
    if (!out)
        return std::nullopt;
    // Linked through /proc: linkat's AT_EMPTY_PATH would need a privilege a user lacks.
    const std::string unnamed = "/proc/self/fd/" + std::to_string(out.get());
    if (::access(unnamed.c_str(), F_OK) != 0)
        return std::nullopt;
    const UniqueFd in(::openat(fromFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) {
        errors.push_back(operationError("Cannot copy", shownPath, errno));
        return Placed{};
    }
    if (const int error = copyBytes(in.get(), out.get(), run)) {
        if (error == kCancelled)
            return Placed{{}, true};
        errors.push_back(operationError("Cannot copy", shownPath, error));
        return Placed{};
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::string candidate = copyName(name, false, n, maxName);
        if (::linkat(AT_FDCWD, unnamed.c_str(), toFd, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            run.itemsDone(1);
            return Placed{candidate};
        }
        if (errno != EEXIST) {
            errors.push_back(operationError("Cannot copy", shownPath, errno));
            return Placed{};
        }
    }
    errors.push_back("Cannot copy \"" + shownPath + "\": no free name in the target folder");
    return Placed{};
}

// Copies the item under a temporary name, then gives it the first free variant of its own.
Placed copyUnderFreeName(int fromFd, const std::string &name, bool isFolder, int toFd, std::size_t maxName,
                         const std::string &shownPath, std::vector<std::string> &errors, PasteRun &run)
{
    if (!isFolder) {
        if (std::optional<Placed> placed = copyFileUnnamed(fromFd, name, toFd, maxName, shownPath, errors, run))
            return *placed;
    }
    const std::size_t errorsBefore = errors.size();
    TreeCopier copier(errors, run);
    std::string temporary;
    Created made = Created::NameTaken;
    for (int n = 0; n < kMaxNameTries && made == Created::NameTaken; ++n) {
        temporary = temporaryName(n);
        made = copier.copy(fromFd, name, toFd, temporary, shownPath);
    }
    switch (made) {
    case Created::Yes:
        break;
    case Created::Failed:
        return {};
    case Created::Cancelled:
        errors.resize(errorsBefore); // problems of an item that is not there are moot
        return {{}, true};
    case Created::NameTaken:
        errors.push_back("Cannot copy \"" + shownPath + "\": no free name in the target folder");
        return {};
    }
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::string candidate = copyName(name, isFolder, n, maxName);
        const int error = renameNoReplace(toFd, temporary.c_str(), toFd, candidate.c_str());
        if (error == 0)
            return {candidate};
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        removeTree(toFd, temporary, true);
        errors.push_back(operationError("Cannot copy", shownPath, error));
        return {};
    }
    removeTree(toFd, temporary, true);
    errors.push_back("Cannot copy \"" + shownPath + "\": no free name in the target folder");
    return {};
}

// Moves the item; across file systems by a complete copy and then the removal of the original.
// tally: what the item holds, when it was counted; else it counts as one item until a copy
// turns out to be needed.
Placed moveUnderFreeName(int fromFd, const std::string &name, bool isFolder, int toFd, std::size_t maxName,
                         const std::string &shownPath, std::vector<std::string> &errors, PasteRun &run,
                         Tally tally, bool counted)
{
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::string candidate = copyName(name, isFolder, n, maxName);
        const int error = renameNoReplace(fromFd, name.c_str(), toFd, candidate.c_str());
        if (error == 0) {
            run.itemsDone(tally.items, tally.bytes);
            return {candidate};
        }
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error != EXDEV) {
            errors.push_back(operationError("Cannot move", shownPath, error));
            return {};
        }
        if (!counted) {
            // The same device, and still no rename (a bind mount): the copy's work is counted now.
            struct stat st;
            Tally whole;
            if (::fstatat(fromFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (!countTree(fromFd, name, st, whole, run))
                    return {{}, true};
                run.progress().itemsTotal += whole.items - tally.items;
                run.progress().bytesTotal += whole.bytes;
            }
        }
        std::vector<std::string> copyErrors;
        const Placed copied = copyUnderFreeName(fromFd, name, isFolder, toFd, maxName, shownPath, copyErrors, run);
        if (copied.cancelled)
            return copied; // the copier left nothing behind, and the original is untouched
        if (!copyErrors.empty()) {
            // The original stays complete; the partial copy, made by us under a fresh name, goes.
            if (!copied.name.empty())
                removeTree(toFd, copied.name, true);
            errors.insert(errors.end(), copyErrors.begin(), copyErrors.end());
            errors.push_back("\"" + shownPath + "\" was not moved");
            return {};
        }
        if (const int removeError = removeTree(fromFd, name, false)) {
            errors.push_back(operationError("Copied, but cannot remove the original", shownPath, removeError));
        }
        return copied;
    }
    errors.push_back("Cannot move \"" + shownPath + "\": no free name in the target folder");
    return {};
}

// One source as the first pass found it: a reason why it cannot be pasted, or what it is.
struct Planned {
    std::string spelled; // as the caller gave it
    std::string error;
    std::string source;  // the path worked on
    std::string name;
    bool isFolder = false;
    bool counted = false;
    Tally tally;
};

} // namespace

PasteOutcome pastePaths(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                        PasteMode mode, const PasteControl &control)
{
    PasteOutcome outcome;
    PasteRun run(control);
    const UniqueFd targetFd(::open(targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat targetSt;
    if (!targetFd || ::fstat(targetFd.get(), &targetSt) != 0) {
        outcome.errors.push_back(operationError("Cannot paste into", targetFolder, errno));
        return outcome;
    }
    const std::string realTarget = canonicalPath(targetFolder);
    const long nameMax = ::fpathconf(targetFd.get(), _PC_NAME_MAX);
    const std::size_t maxName = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;

    // First pass: what each source is, and how much there is to do.
    std::vector<Planned> plans(sourcePaths.size());
    for (std::size_t i = 0; i < sourcePaths.size(); ++i) {
        Planned &plan = plans[i];
        plan.spelled = sourcePaths[i];
        // "/srv/.." or "/." (a clipboard may hold such) name another folder than their last
        // component: work on the folder they resolve to, under its own name.
        plan.source = plan.spelled;
        if (hasDotComponent(plan.spelled)) {
            plan.source = canonicalPath(plan.spelled);
            if (plan.source.empty()) {
                plan.error = operationError("Cannot paste", plan.spelled, errno);
                continue;
            }
        }
        struct stat st;
        if (::lstat(plan.source.c_str(), &st) != 0) {
            plan.error = operationError("Cannot paste", plan.spelled, errno);
            continue;
        }
        plan.isFolder = S_ISDIR(st.st_mode);
        if (plan.isFolder) {
            const std::string realSource = canonicalPath(plan.source);
            if (realSource.empty() || realTarget.empty() || isSameOrBelow(realTarget, realSource)) {
                plan.error = "Cannot paste \"" + plan.spelled + "\" into itself";
                continue;
            }
        }
        plan.name = baseName(plan.source);
        if (plan.name.empty()) {
            plan.error = operationError("Cannot paste", plan.spelled, EINVAL);
            continue;
        }
        // A move on one file system is one rename, however big the tree: not worth a walk.
        plan.counted = mode == PasteMode::Copy || st.st_dev != targetSt.st_dev;
        if (!plan.counted)
            plan.tally.items = 1;
        else if (!countTree(AT_FDCWD, plan.source, st, plan.tally, run)) {
            outcome.cancelled = true;
            return outcome;
        }
        run.progress().itemsTotal += plan.tally.items;
        run.progress().bytesTotal += plan.tally.bytes;
    }
    run.report();

    for (const Planned &plan : plans) {
        if (!plan.error.empty()) {
            outcome.errors.push_back(plan.error);
            continue;
        }
        if (run.cancelRequested()) {
            outcome.cancelled = true;
            break;
        }
        const UniqueFd sourceFolderFd(
            ::open(std::string(folderName(plan.source)).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!sourceFolderFd) {
            outcome.errors.push_back(operationError("Cannot paste", plan.source, errno));
            continue;
        }
        if (mode == PasteMode::Move && sameFolder(sourceFolderFd.get(), targetFd.get())) {
            outcome.pastedPaths.push_back(joinPath(targetFolder, plan.name)); // already there
            run.itemsDone(plan.tally.items, plan.tally.bytes);
            continue;
        }
        const Placed placed = mode == PasteMode::Copy
            ? copyUnderFreeName(sourceFolderFd.get(), plan.name, plan.isFolder, targetFd.get(), maxName, plan.source,
                                outcome.errors, run)
            : moveUnderFreeName(sourceFolderFd.get(), plan.name, plan.isFolder, targetFd.get(), maxName, plan.source,
                                outcome.errors, run, plan.tally, plan.counted);
        if (placed.cancelled) {
            outcome.cancelled = true;
            break;
        }
        if (!placed.name.empty())
            outcome.pastedPaths.push_back(joinPath(targetFolder, placed.name));
    }
    return outcome;
}

} // namespace shell
