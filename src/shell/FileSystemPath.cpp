#include "shell/FileSystemPath.h"

namespace shell {
namespace {

template <typename Char>
bool isSeparator(Char c)
{
    return c == Char('\\') || c == Char('/');
}

template <typename Char>
bool isDriveLetter(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

template <typename Char>
bool isDrivePath(std::basic_string_view<Char> path)
{
    return path.size() >= 3 && isDriveLetter(path[0]) && path[1] == Char(':') && isSeparator(path[2]);
}

// "server\share...": two non-empty parts, the first ended by a separator.
template <typename Char>
bool isServerAndShare(std::basic_string_view<Char> rest)
{
    std::size_t end = 0;
    while (end < rest.size() && !isSeparator(rest[end]))
        ++end;
    if (end == 0 || end + 1 >= rest.size())
        return false;
    return !isSeparator(rest[end + 1]);
}

template <typename Char>
bool isWindowsPath(std::basic_string_view<Char> path)
{
    if (isDrivePath(path))
        return true;
    if (path.size() < 2 || !isSeparator(path[0]) || !isSeparator(path[1]))
        return false;
    const std::basic_string_view<Char> rest = path.substr(2);
    if (rest.size() >= 2 && (rest[0] == Char('?') || rest[0] == Char('.')) && isSeparator(rest[1])) {
        // The long form keeps a drive or UNC path behind "\\?\"; "\\.\" names devices.
        if (rest[0] == Char('.'))
            return false;
        const std::basic_string_view<Char> inner = rest.substr(2);
        if (isDrivePath(inner))
            return true;
        const bool unc = inner.size() >= 4 && (inner[0] == Char('U') || inner[0] == Char('u'))
            && (inner[1] == Char('N') || inner[1] == Char('n')) && (inner[2] == Char('C') || inner[2] == Char('c'))
            && isSeparator(inner[3]);
        return unc && isServerAndShare(inner.substr(4));
    }
    return isServerAndShare(rest);
}

} // namespace

bool isWindowsFileSystemPath(std::string_view path)
{
    return isWindowsPath(path);
}

bool isWindowsFileSystemPath(std::wstring_view path)
{
    return isWindowsPath(path);
}

bool isPosixFileSystemPath(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

bool isFileSystemPath(std::string_view path)
{
#ifdef _WIN32
    return isWindowsFileSystemPath(path);
#else
    return isPosixFileSystemPath(path);
#endif
}

} // namespace shell
