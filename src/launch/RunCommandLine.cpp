#include "app/Unit1.h"

#include "launch/CommandLauncher.h"

void TForm1::RunCommandLine(std::string CommandLine, std::uint16_t ShowCommand, bool Wait, std::string &ErrorText)
{
    launch::runCommandLine(std::move(CommandLine), ShowCommand, Wait, ErrorText);
}
