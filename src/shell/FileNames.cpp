#include "shell/FileNames.h"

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

std::string checkNewWindowsName(std::string_view name)
{
    if (std::string problem = checkNewName(name); !problem.empty())
        return problem;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return "A name cannot contain control characters";
    }
    if (name.find_first_of("\\:*?\"<>|") != std::string_view::npos)
        return "A name cannot contain any of \\ : * ? \" < > |";
    return {};
}

std::string numberedName(std::string_view base, int n)
{
    std::string name(base);
    if (n > 1)
        name += " " + std::to_string(n);
    return name;
}

std::string copyName(std::string_view name, bool isFolder, int n)
{
    if (n <= 0)
        return std::string(name);
    std::string suffix = n == 1 ? " (copy)" : " (copy " + std::to_string(n) + ")";
    // A leading dot marks a hidden item, not an extension: ".bashrc" has none.
    const std::size_t dot = isFolder ? std::string_view::npos : name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::string(name) + suffix;
    return std::string(name.substr(0, dot)) + suffix + std::string(name.substr(dot));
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

} // namespace shell
