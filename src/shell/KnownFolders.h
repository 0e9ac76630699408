// Which folder of this system each CSIDL number stands for. Linux only: on Windows the
// system's own SHGetSpecialFolderLocation answers (ShellApi.h).
#pragma once

#include "shell/ItemIdList.h"

#include <optional>
#include <string>

namespace shell {

struct KnownFolder {
    enum class Type {
        None,        // no such folder here (unknown number, or none on this system)
        DesktopRoot, // the root of the namespace
        Virtual,     // a virtual folder: virtualKind
        FileSystem,  // path; nullopt when it cannot be formed (e.g. HOME unset or disabled)
    };
    Type type = Type::None;
    ItemKind virtualKind = ItemKind::Computer;
    std::optional<std::string> path;
};

// The mapping for one number, from the environment and user-dirs.dirs as they are now. It only
// says where the folder would be; whether it exists is checked by the caller.
KnownFolder knownFolder(int csidl);

} // namespace shell
