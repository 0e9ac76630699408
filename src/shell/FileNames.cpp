#include "shell/FileNames.h"

#include <algorithm>
#include <initializer_list>

namespace shell {

std::string checkNewName(std::string_view name)
{
    if (name.empty())
        return "A name cannot be empty";
    if (name == "." || name == "..")
        return "\"" + std::string(name) + "\" is reserved and cannot be used as a name";
    if (name.find('/') != std::string_view::npos)
        return "A name cannot contain \"/\"";
    if (name.find('\0') != std::string_view::npos)
        return "A name cannot contain a NUL character";
    return {};
}

namespace {

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}

bool isReservedDeviceName(std::string_view name)
{
    // The system looks at the part before the first dot, blanks at its end left out.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (const char *device : {"CON", "PRN", "AUX", "NUL"}) {
        if (sameLetters(stem, device))
            return true;
    }
    if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9')
        return sameLetters(stem.substr(0, 3), "COM") || sameLetters(stem.substr(0, 3), "LPT");
    return false;
}

} // namespace

WindowsNameProblem windowsNameProblem(std::string_view name)
{
    if (!checkNewName(name).empty())
        return WindowsNameProblem::InvalidName;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return WindowsNameProblem::InvalidName;
    }
    if (name.find_first_of("\\:*?\"<>|") != std::string_view::npos)
        return WindowsNameProblem::InvalidName;
    if (isReservedDeviceName(name))
        return WindowsNameProblem::ReservedDevice;
    return WindowsNameProblem::None;
}

std::string numberedName(std::string_view base, int n)
{
    std::string name(base);
    if (n > 1)
        name += " " + std::to_string(n);
    return name;
}

namespace {

// The longest prefix of text within maxBytes that does not end inside a UTF-8 character.
std::string_view fitPrefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string copyName(std::string_view name, bool isFolder, int n, std::size_t maxBytes)
{
    if (n <= 0)
        return std::string(name);
    const std::string suffix = n == 1 ? " (copy)" : " (copy " + std::to_string(n) + ")";
    // A leading dot marks a hidden item, not an extension: ".bashrc" has none.
    std::size_t dot = isFolder ? std::string_view::npos : name.rfind('.');
    if (dot == 0)
        dot = std::string_view::npos;
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    if (maxBytes != std::string_view::npos && base.size() + suffix.size() + extension.size() > maxBytes) {
        if (suffix.size() + extension.size() >= maxBytes) {
            base = name; // no room for the extension after the suffix
            extension = {};
        }
        base = fitPrefix(base, maxBytes > suffix.size() + extension.size() ? maxBytes - suffix.size() - extension.size() : 0);
    }
    return std::string(base) + suffix + std::string(extension);
}

std::string_view baseName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return {};
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool isSameOrBelow(std::string_view path, std::string_view folder)
{
    if (path.empty() || folder.empty())
        return false;
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    if (folder == "/")
        return path.front() == '/';
    if (!path.starts_with(folder))
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

bool hasDotComponent(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part == "." || part == "..")
            return true;
        start = slash + 1;
    }
    return false;
}

} // namespace shell
