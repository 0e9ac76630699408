// Small POSIX file helpers shared by the shell's Linux code.
#pragma once

#include <cstddef>
#include <string>

namespace shell {

// Reads a file into text, at most maxBytes of it (the rest is ignored). Never blocks on a FIFO
// and never reads a device; false when the file cannot be opened or read.
bool readSmallFile(const char *path, std::string &text, std::size_t maxBytes);

// Whether the path names a folder (links followed).
bool isDirectory(const char *path);

} // namespace shell
