// Item identifiers of our namespace: the value type every pane, node and row is named by.
#pragma once

#include "shell/ShellApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What one step of an identifier names. The byte values are part of the Linux wire form.
enum class ItemKind : std::uint8_t {
    FileSystem = 1,   // a file or folder; name = its name (raw bytes) inside the parent
    Home = 2,         // the user's home folder, a child of the desktop
    Computer = 3,     // virtual: holds "/" and the mounted volumes
    Network = 4,      // virtual, empty
    Trash = 5,        // virtual: the freedesktop trash
    Volume = 6,       // a child of Computer; name = its mount point ("/" for the root)
    Internet = 7,     // virtual, not listed anywhere
    ControlPanel = 8, // virtual, not listed anywhere
    Printers = 9,     // virtual, not listed anywhere
    Shell = 10,       // Windows: any step; name = the data of the shell's SHITEMID (opaque)
};

struct ItemStep {
    ItemKind kind;
    std::string_view name;
};

// An owning identifier list in the shell's wire form: each step starts with its 16-bit size (the
// size field included); a zero size closes the list. The desktop is the empty list. Copies are
// deep; equality is byte equality (see Namespace::sameObject for "names the same object").
// - Linux: a step is the size, a kind byte and the name bytes.
// - Windows: the list is the shell's own absolute PIDL, so raw() goes straight to shell calls.
//   A step is a SHITEMID: the size and data that only the folder that made it can read. No kind
//   is stored: every step reads back as ItemKind::Shell, and child() ignores the kind it gets.
//   Steps must come from the shell (a listing, parsePath, a known folder); made-up data is
//   handed to the shell's folders as it is, and they may misread it.
class ItemIdList
{
public:
    ItemIdList(); // the desktop

    // Copies a list in wire form; a malformed one (a step shorter than its own header) yields
    // the desktop.
    static ItemIdList fromRaw(winapi::LPCITEMIDLIST pidl);

    // A CoTaskMemAlloc'ed copy in wire form, for callers of the Windows-contract functions.
    winapi::LPITEMIDLIST toRawCopy() const;
    const winapi::ITEMIDLIST *raw() const;
    std::size_t rawSize() const { return bytes_.size(); }

    bool isDesktop() const { return bytes_.size() <= 2; }
    std::size_t depth() const;
    std::vector<ItemStep> steps() const;
    ItemStep last() const; // precondition: !isDesktop()

    ItemIdList parent() const; // the desktop's parent is the desktop
    ItemIdList child(ItemKind kind, std::string_view name) const;
    bool startsWith(const ItemIdList &ancestor) const;

    friend bool operator==(const ItemIdList &a, const ItemIdList &b) { return a.bytes_ == b.bytes_; }
    std::size_t hash() const { return std::hash<std::string>{}(bytes_); }

private:
    std::string bytes_; // wire form, terminator included
};

struct ItemIdListHash {
    std::size_t operator()(const ItemIdList &id) const { return id.hash(); }
};

} // namespace shell
