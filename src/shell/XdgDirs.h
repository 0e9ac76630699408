// Where the freedesktop conventions put the user's folders, read afresh from the environment
// and user-dirs.dirs on every call (nothing is cached, so a changed setting counts at once).
// Every result is an absolute path without a trailing slash ("/" stays), or nullopt: anything
// derived from an unset or relative HOME has no folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell::xdg {

std::optional<std::string> home();       // $HOME
std::optional<std::string> dataHome();   // $XDG_DATA_HOME if absolute, else ~/.local/share
std::optional<std::string> configHome(); // $XDG_CONFIG_HOME if absolute, else ~/.config
std::optional<std::string> cacheHome();  // $XDG_CACHE_HOME if absolute, else ~/.cache

// The XDG_<name>_DIR folder of user-dirs.dirs (in configHome()), else $HOME/<English name>
// (Desktop, Documents, Download -> Downloads, Music, Pictures, PublicShare -> Public,
// Templates, Videos); nullopt when disabled or unknown. name is e.g. "DESKTOP".
std::optional<std::string> userDir(std::string_view name);

// The folder holding the trashed items themselves: dataHome()/Trash/files.
std::optional<std::string> trashFiles();

} // namespace shell::xdg
