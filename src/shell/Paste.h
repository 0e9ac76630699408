// Copying and moving items into a folder, as a paste does. A taken name gets a free variant
// ("name (copy)", "name (copy 2)", ...); nothing existing is ever overwritten.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

enum class PasteMode { Copy, Move };

struct PasteOutcome {
    std::vector<std::string> errors;      // one readable message per problem
    std::vector<std::string> pastedPaths; // where each item that arrived now is
    bool cancelled = false;               // stopped on request; the items not reached are no errors
    bool ok() const { return errors.empty(); }
};

// How far a paste has come. An item is each file, link, folder or other entry of the trees
// pasted, nested ones included; bytes are the contents of files. The totals come from a pass
// that counts before anything is made, so the done counts may pass them when the sources grow
// meanwhile, and the totals may grow when a move turns out to need a copy.
struct PasteProgress {
    std::uint64_t itemsDone = 0;
    std::uint64_t itemsTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::string currentName; // the source path being worked on, raw bytes; empty before the first
};

// Told of progress on the thread that pastes: after the count, when an item starts, after each
// chunk of a file and when an item is done. It must be quick; it may set the cancel flag.
class PasteObserver
{
public:
    virtual ~PasteObserver() = default;
    virtual void progressed(const PasteProgress &progress) = 0;
};

struct PasteControl {
    // Set from any thread to stop the paste. It is read between items and between chunks of a
    // file; the item under way is then removed entirely (a partial file, or the part of a folder
    // tree this paste made), its source stays as it was, and the items done before it stay.
    const std::atomic<bool> *cancel = nullptr;
    PasteObserver *observer = nullptr;
};

// Copies folders recursively (links as links; FIFOs, sockets and devices are skipped with an
// error). A move renames where it can and copies then removes the original across file
// systems, removing the original only after a complete copy; once that copy is complete, the
// move finishes even if a cancel comes. A folder pasted into itself or one of its sub-folders
// is refused; a move into the folder an item is already in does nothing. A problem with one
// item is collected and the paste goes on with the next.
// Each copy takes its free name only once complete, so a copy that was cut short (a cancel, or
// the program ending while a call into a hung file system never returns) never passes for the
// item: a file is copied into an unnamed file of the target's file system (O_TMPFILE) and linked
// under its name at the end, so that nothing of it is left even then; where the file system makes
// no unnamed files, and for folders and links, the copy is made under a hidden temporary name in
// the target folder (".vireldo-paste-<pid>-<n>") and renamed. A copy that fails to take its name
// is removed and the reason is the item's error.
// Windows (Paste_win32.cpp): paths are UTF-8 and the shell copies and moves, showing its own
// progress with its own Cancel; the control is read only before the shell starts, and the
// observer is not called. The free names follow copyName as well, and a name taken in the
// meantime gets the shell's own variant.
PasteOutcome pastePaths(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                        PasteMode mode, const PasteControl &control = {});

} // namespace shell
