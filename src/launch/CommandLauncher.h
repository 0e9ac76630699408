// Starts a command line as a new process and reports failures as text.
#pragma once

#include <cstdint>
#include <string>

namespace launch {

void runCommandLine(std::string commandLine, std::uint16_t showCommand, bool wait, std::string &errorText);

} // namespace launch
