// Starts a command line as a new process and reports failures as text.
#pragma once

#include <cstdint>
#include <string>

namespace launch {

// Starts commandLine (program name first) as the root of a new process group, giving it
// showCommand for its first window. With wait, returns once that process has ended. errorText
// is emptied first and stays empty when the process was started and, with wait, its exit code
// could be read; otherwise it says what failed, with the command line in parentheses.
// Raises nothing.
void runCommandLine(std::string commandLine, std::uint16_t showCommand, bool wait, std::string &errorText);

} // namespace launch
