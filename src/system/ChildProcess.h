// Starting child processes on POSIX systems, the one way this program does it: standard input
// on the null device, none of our descriptors (unless asked), no blocked or ignored signals,
// and no shell in between. Included only by *_posix.cpp files.
#pragma once

#include <string>
#include <vector>

namespace sys {

struct SpawnRequest {
    std::string program;
    bool searchPath = true;              // find program on PATH
    std::vector<std::string> arguments;  // argv, program name first
    bool ownEnvironment = false;
    std::vector<std::string> environment; // used when ownEnvironment
    std::string currentDirectory;         // empty: ours
    bool newProcessGroup = false;
    bool inheritHandles = false;
};

// Starts the child; 0 and its pid, or the errno of the failed start.
int spawnChild(SpawnRequest &request, int &pid);

// Starts the child and reaps it on a thread of its own when it ends, so that it leaves no
// zombie; returns at once. 0, or the errno of the failed start.
int startDetached(SpawnRequest request);

} // namespace sys
