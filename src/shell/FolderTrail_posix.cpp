#include "shell/FolderTrail.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

std::vector<std::string> FolderTrail::splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    if (path.empty() || path.front() != '/')
        return parts;
    parts.emplace_back("/");
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t begin = path.find_first_not_of('/', at);
        if (begin == std::string::npos)
            break;
        const std::size_t end = std::min(path.find('/', begin), path.size());
        parts.emplace_back(path.substr(begin, end - begin));
        at = end;
    }
    return parts;
}

std::string FolderTrail::joinPath(const std::string &parent, const std::string &name)
{
    return parent.back() == '/' ? parent + name : parent + '/' + name;
}

std::optional<FolderTrail::Identity> FolderTrail::identityOf(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<std::string> FolderTrail::childWithIdentity(const std::string &parent, const Identity &identity)
{
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN
                                            && entry->d_type != DT_LNK))
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)
            && static_cast<std::uint64_t>(st.st_dev) == identity.volume
            && static_cast<std::uint64_t>(st.st_ino) == identity.file) {
            found = std::string(name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace shell
