/*
 * Collects the details of one file-system item with a single lstat and turns them into display
 * values. read() fills the plain fields from the stat result, and the helpers supply the mode text
 * and the owner and group names. Only a folder is then opened to count its entries, and only a
 * link has its target read. A failed lstat sets the error and leaves the other fields at their
 * defaults.
 */
#include "shell/ItemProperties.h"

#include "shell/PathOperations.h"

#include <cerrno>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace shell {
namespace {

// Slot 0 is the type and slots 1 to 9 are the permissions. A regular file with mode 04755 gives
// "-rwsr-xr-x", with 04644 "-rwSr--r--".
std::string modeText(mode_t mode)
{
    std::string text = "----------";
    if (S_ISDIR(mode))
        text[0] = 'd';
    else if (S_ISLNK(mode))
        text[0] = 'l';
    else if (S_ISFIFO(mode))
        text[0] = 'p';
    else if (S_ISSOCK(mode))
        text[0] = 's';
    else if (S_ISCHR(mode))
        text[0] = 'c';
    else if (S_ISBLK(mode))
        text[0] = 'b';
    static constexpr mode_t kBits[9] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    static constexpr char kLetters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        if (mode & kBits[i])
            text[i + 1] = kLetters[i];
    }
    // The special bits show in the execute places, upper case where execute is not set.
    if (mode & S_ISUID)
        text[3] = (mode & S_IXUSR) ? 's' : 'S';
    if (mode & S_ISGID)
        text[6] = (mode & S_IXGRP) ? 's' : 'S';
    if (mode & S_ISVTX)
        text[9] = (mode & S_IXOTH) ? 't' : 'T';
    return text;
}

std::string userName(uid_t uid)
{
    // The strings in entry point into this buffer, so the name is copied into the returned string
    // before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    // Reached when the id has no entry and also when the lookup fails; the number stands in for
    // the name.
    return std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group entry{};
    group *found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

// No value means the folder could not be opened, while 0 means it is empty. Hidden entries count
// too.
std::optional<std::uint64_t> countItems(const std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::uint64_t count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            ++count;
    }
    ::closedir(dir);
    return count;
}

} // namespace

ItemProperties ItemProperties::read(const std::string &path)
{
    ItemProperties properties;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        properties.error = operationError("Cannot read the properties of", path, errno);
        return properties;
    }
    if (S_ISREG(st.st_mode))
        properties.type = Type::File;
    else if (S_ISDIR(st.st_mode))
        properties.type = Type::Folder;
    else if (S_ISLNK(st.st_mode))
        properties.type = Type::Link;
    else
        properties.type = Type::Special;

    properties.size = static_cast<std::uint64_t>(st.st_size);
    properties.modified = st.st_mtim.tv_sec;
    properties.accessed = st.st_atim.tv_sec;
    // Drops the file type bits: 0100644 becomes 0644.
    properties.permissions = st.st_mode & 07777;
    properties.permissionText = modeText(st.st_mode);
    properties.owner = userName(st.st_uid);
    properties.group = groupName(st.st_gid);
    if (properties.type == Type::Folder)
        properties.folderItemCount = countItems(path);
    if (properties.type == Type::Link) {
        // Some links, such as those in /proc, report size 0, hence the fallback of 4096.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length >= 0) {
            // readlink adds no terminator, so its result sets the length: for "../lib" the buffer
            // has 7 bytes and 6 remain. When it fails, linkTarget stays empty and no error is set.
            target.resize(static_cast<std::size_t>(length));
            properties.linkTarget = target;
        }
    }
    return properties;
}

} // namespace shell
