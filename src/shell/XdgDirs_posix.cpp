#include "shell/XdgDirs.h"

#include "shell/PosixFiles.h"
#include "shell/UserDirs.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace shell::xdg {
namespace {

// user-dirs.dirs is a few hundred bytes; a bigger one is broken, and we read no further.
constexpr std::size_t kMaxUserDirsSize = 1024 * 1024;

std::optional<std::string> absoluteEnvironmentPath(const char *variable)
{
    const char *value = std::getenv(variable);
    if (!value || value[0] != '/')
        return std::nullopt;
    return withoutTrailingSlashes(value);
}

std::optional<std::string> baseDir(const char *variable, std::string_view underHome)
{
    if (std::optional<std::string> fromEnvironment = absoluteEnvironmentPath(variable))
        return fromEnvironment;
    if (std::optional<std::string> homeFolder = home())
        return joinPath(*homeFolder, underHome);
    return std::nullopt;
}

std::string_view englishName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> names = {{
        {"DESKTOP", "Desktop"},
        {"DOCUMENTS", "Documents"},
        {"DOWNLOAD", "Downloads"},
        {"MUSIC", "Music"},
        {"PICTURES", "Pictures"},
        {"PUBLICSHARE", "Public"},
        {"TEMPLATES", "Templates"},
        {"VIDEOS", "Videos"},
    }};
    for (const auto &[key, folder] : names) {
        if (key == name)
            return folder;
    }
    return {};
}

} // namespace

std::optional<std::string> home()
{
    return absoluteEnvironmentPath("HOME");
}

std::optional<std::string> dataHome()
{
    return baseDir("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> configHome()
{
    return baseDir("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> cacheHome()
{
    return baseDir("XDG_CACHE_HOME", ".cache");
}

std::optional<std::string> userDir(std::string_view name)
{
    const std::optional<std::string> homeFolder = home();
    if (const std::optional<std::string> config = configHome()) {
        std::string text;
        if (readSmallFile(joinPath(*config, "user-dirs.dirs").c_str(), text, kMaxUserDirsSize)) {
            const UserDirMap dirs = parseUserDirs(text, homeFolder.value_or(std::string()));
            if (const auto found = dirs.find(name); found != dirs.end())
                return found->second;
        }
    }
    const std::string_view fallback = englishName(name);
    if (!homeFolder || fallback.empty())
        return std::nullopt;
    return joinPath(*homeFolder, fallback);
}

std::optional<std::string> trashFiles()
{
    if (std::optional<std::string> data = dataHome())
        return joinPath(*data, "Trash/files");
    return std::nullopt;
}

} // namespace shell::xdg
