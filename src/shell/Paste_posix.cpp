#include "shell/Paste.h"

#include "shell/FileNames.h"
#include "shell/UserDirs.h"
#include "shell/PathOperations.h"
#include "shell/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr int kMaxNameTries = 10000;

// How the creation of one copy ended.
enum class Created { Yes, NameTaken, Failed };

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

bool copyBytes(int from, int to)
{
    // copy_file_range lets the file system share or clone blocks; it is refused between some
    // file systems, where a plain read/write loop takes over.
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                break;
            return false;
        }
    }
    char buffer[128 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += written;
        }
    }
}

// Removes an item and, for a folder, everything in it. Returns 0 or the first errno.
int removeTree(int folderFd, const std::string &name)
{
    struct stat st;
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(folderFd, name.c_str(), 0) == 0 ? 0 : errno;
    const UniqueFd inner(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<std::string> children;
    if (!inner || !folderEntries(inner.get(), children))
        return errno ? errno : EIO;
    for (const std::string &child : children) {
        if (const int error = removeTree(inner.get(), child))
            return error;
    }
    return ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Copies one item (recursively for folders) from fromFd/fromName to toFd/toName, which must not
// exist. shownPath names the source in messages. Problems inside a folder are collected and the
// copy goes on with the next item.
class TreeCopier
{
public:
    explicit TreeCopier(std::vector<std::string> &errors)
        : errors_(errors)
    {
    }

    Created copy(int fromFd, const std::string &fromName, int toFd, const std::string &toName,
                 const std::string &shownPath)
    {
        struct stat st;
        if (::fstatat(fromFd, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(shownPath, errno);
        if (S_ISREG(st.st_mode))
            return copyFile(fromFd, fromName, toFd, toName, st, shownPath);
        if (S_ISLNK(st.st_mode))
            return copyLink(fromFd, fromName, toFd, toName, st, shownPath);
        if (S_ISDIR(st.st_mode))
            return copyFolder(fromFd, fromName, toFd, toName, st, shownPath);
        errors_.push_back("Skipped \"" + shownPath + "\": special files (pipes, sockets, devices) are not copied");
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
        if (!copyBytes(in.get(), out.get())) {
            const int error = errno;
            ::unlinkat(toFd, toName.c_str(), 0); // no half file that looks like a copy
            return fail(shownPath, error);
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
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
            return Created::Yes; // the folder exists; its content is incomplete
        }
        for (const std::string &child : children) {
            if (copy(from.get(), child, to.get(), child, joinPath(shownPath, child)) == Created::NameTaken)
                fail(joinPath(shownPath, child), EEXIST); // someone else writes into our new folder
        }
        ::fchmodat(toFd, toName.c_str(), st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID), 0);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(toFd, toName.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return Created::Yes;
    }

    std::vector<std::string> &errors_;
};

bool sameFolder(int a, int b)
{
    struct stat sa, sb;
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies the item under the first free variant of its name; the copy's name, or empty.
std::string copyUnderFreeName(int fromFd, const std::string &name, bool isFolder, int toFd, std::size_t maxName,
                              const std::string &shownPath, std::vector<std::string> &errors)
{
    TreeCopier copier(errors);
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::string candidate = copyName(name, isFolder, n, maxName);
        switch (copier.copy(fromFd, name, toFd, candidate, shownPath)) {
        case Created::Yes:
            return candidate;
        case Created::Failed:
            return {};
        case Created::NameTaken:
            break;
        }
    }
    errors.push_back("Cannot copy \"" + shownPath + "\": no free name in the target folder");
    return {};
}

// Moves the item; across file systems by a complete copy and then the removal of the original.
std::string moveUnderFreeName(int fromFd, const std::string &name, bool isFolder, int toFd, std::size_t maxName,
                              const std::string &shownPath, std::vector<std::string> &errors)
{
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::string candidate = copyName(name, isFolder, n, maxName);
        const int error = renameNoReplace(fromFd, name.c_str(), toFd, candidate.c_str());
        if (error == 0)
            return candidate;
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error != EXDEV) {
            errors.push_back(operationError("Cannot move", shownPath, error));
            return {};
        }
        std::vector<std::string> copyErrors;
        const std::string copied = copyUnderFreeName(fromFd, name, isFolder, toFd, maxName, shownPath, copyErrors);
        if (!copyErrors.empty()) {
            // The original stays complete; the partial copy, made by us under a fresh name, goes.
            if (!copied.empty())
                removeTree(toFd, copied);
            errors.insert(errors.end(), copyErrors.begin(), copyErrors.end());
            errors.push_back("\"" + shownPath + "\" was not moved");
            return {};
        }
        if (const int removeError = removeTree(fromFd, name)) {
            errors.push_back(operationError("Copied, but cannot remove the original", shownPath, removeError));
        }
        return copied;
    }
    errors.push_back("Cannot move \"" + shownPath + "\": no free name in the target folder");
    return {};
}

} // namespace

PasteOutcome pastePaths(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                        PasteMode mode)
{
    PasteOutcome outcome;
    const UniqueFd targetFd(::open(targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!targetFd) {
        outcome.errors.push_back(operationError("Cannot paste into", targetFolder, errno));
        return outcome;
    }
    const std::string realTarget = canonicalPath(targetFolder);
    const long nameMax = ::fpathconf(targetFd.get(), _PC_NAME_MAX);
    const std::size_t maxName = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;

    for (const std::string &spelled : sourcePaths) {
        // "/srv/.." or "/." (a clipboard may hold such) name another folder than their last
        // component: work on the folder they resolve to, under its own name.
        std::string source = spelled;
        if (hasDotComponent(spelled)) {
            source = canonicalPath(spelled);
            if (source.empty()) {
                outcome.errors.push_back(operationError("Cannot paste", spelled, errno));
                continue;
            }
        }
        struct stat st;
        if (::lstat(source.c_str(), &st) != 0) {
            outcome.errors.push_back(operationError("Cannot paste", spelled, errno));
            continue;
        }
        const bool isFolder = S_ISDIR(st.st_mode);
        if (isFolder) {
            const std::string realSource = canonicalPath(source);
            if (realSource.empty() || realTarget.empty() || isSameOrBelow(realTarget, realSource)) {
                outcome.errors.push_back("Cannot paste \"" + spelled + "\" into itself");
                continue;
            }
        }
        const std::string name(baseName(source));
        if (name.empty()) {
            outcome.errors.push_back(operationError("Cannot paste", spelled, EINVAL));
            continue;
        }
        const UniqueFd sourceFolderFd(
            ::open(std::string(folderName(source)).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!sourceFolderFd) {
            outcome.errors.push_back(operationError("Cannot paste", source, errno));
            continue;
        }
        if (mode == PasteMode::Move && sameFolder(sourceFolderFd.get(), targetFd.get())) {
            outcome.pastedPaths.push_back(joinPath(targetFolder, name)); // already there
            continue;
        }
        const std::string pasted = mode == PasteMode::Copy
            ? copyUnderFreeName(sourceFolderFd.get(), name, isFolder, targetFd.get(), maxName, source, outcome.errors)
            : moveUnderFreeName(sourceFolderFd.get(), name, isFolder, targetFd.get(), maxName, source, outcome.errors);
        if (!pasted.empty())
            outcome.pastedPaths.push_back(joinPath(targetFolder, pasted));
    }
    return outcome;
}

} // namespace shell
