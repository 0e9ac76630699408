#include "shell/Trash.h"

#include "shell/FileNames.h"
#include "shell/UserDirs.h"
#include "shell/PathOperations.h"
#include "shell/PercentEncoding.h"
#include "shell/UniqueFd.h"
#include "shell/XdgDirs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr std::string_view kAction = "Cannot move to the trash";

// Creates each missing folder of path with mode (mkdir -p).
bool makeFolders(const std::string &path, mode_t mode)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string_view parent = folderName(path);
    if (parent != path && !makeFolders(std::string(parent), mode))
        return false;
    return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// A trash folder may be used when it is a real folder (no link) owned by us; anything else
// could hand our files to another user.
bool isOwnFolder(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The n-th name under which the item may be kept in the trash; short enough that the name plus
// ".trashinfo" still fits into one file name.
std::string trashName(const std::string &name, int n)
{
    const std::string suffix = n > 1 ? "." + std::to_string(n) : std::string();
    const std::size_t room = NAME_MAX - kInfoSuffix.size() - suffix.size();
    return name.substr(0, room) + suffix;
}

bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Where the item goes and how its info file names the original place.
struct TrashTarget {
    std::string folder;
    std::string originalPath; // absolute for the home trash, relative to the volume's top otherwise
};

// The device a path is on, or of its nearest existing ancestor.
bool deviceOf(std::string path, dev_t &device)
{
    struct stat st;
    while (::stat(path.c_str(), &st) != 0) {
        const std::string parent(folderName(path));
        if (parent == path)
            return false;
        path = parent;
    }
    device = st.st_dev;
    return true;
}

std::string chooseTrash(const std::string &itemPath, dev_t itemDevice, TrashTarget &target)
{
    const std::string home = Trash::homeTrashPath();
    dev_t homeDevice{};
    if (!home.empty() && deviceOf(home, homeDevice) && homeDevice == itemDevice) {
        target.folder = home;
        target.originalPath = itemPath;
        return {};
    }
    const std::string topDir = Trash::volumeTopDir(itemPath);
    std::string error;
    target.folder = Trash::volumeTrashPath(topDir, error);
    if (target.folder.empty())
        return error;
    target.originalPath = topDir == "/" ? itemPath.substr(1) : itemPath.substr(topDir.size() + 1);
    return {};
}

} // namespace

std::string Trash::homeTrashPath()
{
    const auto dataHome = xdg::dataHome();
    return dataHome ? joinPath(*dataHome, "Trash") : std::string();
}

std::string Trash::volumeTopDir(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return "/";
    const dev_t device = st.st_dev;
    std::string current = path;
    while (current != "/") {
        const std::string parent(folderName(current));
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            return current;
        current = parent;
    }
    return current;
}

std::string Trash::volumeTrashPath(const std::string &topDir, std::string &error)
{
    const std::string uid = std::to_string(::getuid());

    // The administrator's shared trash: only a sticky folder, never a link, may be used.
    const std::string shared = joinPath(topDir, ".Trash");
    struct stat st;
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = joinPath(shared, uid);
        if ((::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && isOwnFolder(own))
            return own;
    }

    const std::string personal = joinPath(topDir, ".Trash-" + uid);
    if (::mkdir(personal.c_str(), 0700) != 0 && errno != EEXIST) {
        error = operationError("no trash folder can be made on the volume", topDir, errno);
        return {};
    }
    if (!isOwnFolder(personal)) {
        error = "\"" + personal + "\" is not a trash folder of this user";
        return {};
    }
    return personal;
}

TrashOutcome Trash::moveToTrash(const std::string &path)
{
    const std::string name(baseName(path));
    if (name.empty() || path.empty() || path.front() != '/')
        return {std::string(kAction) + " \"" + path + "\": not an item inside a folder", {}, {}};
    struct stat item;
    if (::lstat(path.c_str(), &item) != 0)
        return {operationError(kAction, name, errno), {}, {}};

    // The original place as the info file records it: the real folder, so that a restore puts
    // the item back where it was even when it was reached through a link.
    const std::string folder = canonicalPath(std::string(folderName(path)));
    if (folder.empty())
        return {operationError(kAction, name, errno), {}, {}};
    const std::string itemPath = joinPath(folder, name);
    struct stat parent;
    if (::stat(folder.c_str(), &parent) == 0 && parent.st_dev != item.st_dev)
        return {std::string(kAction) + " \"" + name + "\": it is the top folder of a volume", {}, {}};

    TrashTarget target;
    if (std::string error = chooseTrash(itemPath, item.st_dev, target); !error.empty())
        return {std::string(kAction) + " \"" + name + "\": " + error, {}, {}};
    const std::string filesFolder = joinPath(target.folder, "files");
    const std::string infoFolder = joinPath(target.folder, "info");
    if (!makeFolders(filesFolder, 0700) || !makeFolders(infoFolder, 0700))
        return {operationError(kAction, name, errno), {}, {}};

    const UniqueFd filesFd(::open(filesFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd sourceFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!filesFd || !sourceFd)
        return {operationError(kAction, name, errno), {}, {}};
    const std::string info = "[Trash Info]\nPath=" + percentEncodePath(target.originalPath)
        + "\nDeletionDate=" + deletionDate() + "\n";

    constexpr int kMaxTries = 10000;
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string candidate = trashName(name, n);
        const std::string infoPath = joinPath(infoFolder, candidate + std::string(kInfoSuffix));
        // The info file comes first and claims the name: O_EXCL makes two programs that trash
        // items of the same name at once pick different names.
        const UniqueFd infoFd(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!infoFd) {
            if (errno == EEXIST)
                continue;
            return {operationError(kAction, name, errno), {}, {}};
        }
        if (!writeAll(infoFd.get(), info)) {
            const int error = errno;
            ::unlink(infoPath.c_str());
            return {operationError(kAction, name, error), {}, {}};
        }
        const int moved = renameNoReplace(sourceFd.get(), name.c_str(), filesFd.get(), candidate.c_str());
        if (moved == 0)
            return {{}, joinPath(filesFolder, candidate), infoPath};
        ::unlink(infoPath.c_str());
        if (moved != EEXIST && moved != ENOTEMPTY) // a leftover in files/ without its info file
            return {operationError(kAction, name, moved), {}, {}};
    }
    return {std::string(kAction) + " \"" + name + "\": no free name in the trash", {}, {}};
}

} // namespace shell
