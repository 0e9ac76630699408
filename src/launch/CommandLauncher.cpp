#include "launch/CommandLauncher.h"

namespace launch {

void runCommandLine(std::string commandLine, std::uint16_t showCommand, bool wait, std::string &errorText)
{
    (void)commandLine;
    (void)showCommand;
    (void)wait;
    errorText.clear();
}

} // namespace launch
