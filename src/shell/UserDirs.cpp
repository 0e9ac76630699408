/*
 * Parses user-dirs.dirs text into a map from folder name to path. parseUserDirs walks the text
 * line by line; parseLine picks out the name and the still-escaped value, and only then is the
 * value matched against $HOME, unescaped, joined to home and trimmed. A line that fails at some
 * step is dropped without touching what an earlier line stored under the same name.
 */
#include "shell/UserDirs.h"

namespace shell {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void skipBlanks(std::string_view &s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
}

struct ParsedLine {
    // Points into the text given to parseUserDirs, which copies it into the map key.
    std::string_view name;
    std::string rawValue; // escapes still in place: "$HOME" is recognised before unescaping
};

// The name and the quoted value of an XDG_<NAME>_DIR line, or nullopt for any other line.
std::optional<ParsedLine> parseLine(std::string_view line)
{
    skipBlanks(line);
    std::size_t keyLength = 0;
    while (keyLength < line.size() && isKeyChar(line[keyLength]))
        ++keyLength;
    const std::string_view key = line.substr(0, keyLength);
    constexpr std::string_view prefix = "XDG_", suffix = "_DIR";
    // The <= demands at least one character between prefix and suffix: XDG__DIR (8 characters) is
    // refused, while XDG_MUSIC_DIR yields substr(4, 5), MUSIC.
    if (key.size() <= prefix.size() + suffix.size() || key.substr(0, prefix.size()) != prefix
        || key.substr(key.size() - suffix.size()) != suffix)
        return std::nullopt;
    line.remove_prefix(keyLength);
    skipBlanks(line);
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    line.remove_prefix(1);
    skipBlanks(line);
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    line.remove_prefix(1);

    // The value runs to the first unescaped quote; a line without one is broken.
    std::size_t end = 0;
    // A backslash takes the next character with it, so \" does not end the value. With a backslash
    // last on the line, end lands one past the size, hence the >= below.
    while (end < line.size() && line[end] != '"')
        end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size())
        return std::nullopt;
    return ParsedLine{key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()),
                      std::string(line.substr(0, end))};
}

std::string unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        out.push_back(raw[i]);
    }
    return out;
}

} // namespace

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string joinPath(std::string_view folder, std::string_view relative)
{
    std::string out(folder);
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(relative);
    return out;
}

UserDirMap parseUserDirs(std::string_view text, std::string_view home)
{
    UserDirMap dirs;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // On a last line without a newline end is npos, and end + 1 would wrap to 0 and keep the
        // loop running forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const std::optional<ParsedLine> parsed = parseLine(line);
        if (!parsed)
            continue;
        const std::string_view raw = parsed->rawValue;
        std::optional<std::string> value;
        if (raw == "$HOME") {
            value = std::nullopt; // disabled
        } else if (raw.substr(0, 6) == "$HOME/") {
            // With home unknown value stays nullopt, yet the name is still recorded below.
            if (!home.empty())
                value = joinPath(home, unescape(raw.substr(6)));
        } else if (!raw.empty() && raw.front() == '/') {
            value = unescape(raw);
        } else {
            continue; // relative, "~/...", "${HOME}/..." and the like
        }
        if (value) {
            if (value->find('\0') != std::string::npos)
                continue; // no path can hold it
            *value = withoutTrailingSlashes(std::move(*value));
            if (*value == home)
                value = std::nullopt; // "$HOME/" is the home folder too: disabled
        }
        // Assigns rather than inserts, so a later disabled line also replaces an earlier path.
        dirs.insert_or_assign(std::string(parsed->name), std::move(value));
    }
    return dirs;
}

} // namespace shell
