/*
 * Hands the paste straight to pastePaths and ignores the lockstep flag, as no child waits for
 * answers.
 */
#include "shell/PasteInChild.h"

namespace shell {

PasteOutcome pastePathsInChild(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                               PasteMode mode, const PasteControl &control, bool)
{
    return pastePaths(sourcePaths, targetFolder, mode, control);
}

} // namespace shell
