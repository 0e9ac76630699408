// Files on the clipboard, in the forms file managers exchange: text/uri-list, GNOME's
// x-special/gnome-copied-files ("copy" or "cut" line) and KDE's cut mark. Paths travel as raw
// bytes, so names that are not UTF-8 survive the round trip.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace shell {

struct ClipboardFiles {
    std::vector<std::string> paths;
    bool cut = false; // the items are to be moved, not copied
};

class FileClipboard
{
public:
    // The clipboard data for paths (absolute). The caller owns the result.
    static QMimeData *mimeDataFor(const std::vector<std::string> &paths, bool cut);
    // The local files in data, or nullopt when it holds none.
    static std::optional<ClipboardFiles> filesIn(const QMimeData *data);

    // The application's clipboard.
    static void put(const std::vector<std::string> &paths, bool cut);
    static std::optional<ClipboardFiles> files();
    static bool holdsFiles();
    static void putText(const std::string &text); // raw bytes as plain text, e.g. a path
    static void clear();
};

} // namespace shell
