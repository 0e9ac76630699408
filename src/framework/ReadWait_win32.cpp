#include "framework/ReadWait.h"

namespace framework {

int treeReadWaitMs()
{
    return 0;
}

// A reader thread's shell calls may need the GUI thread (objects of its apartment, messages to
// its windows) while it waits, without pumping, for their answer: under Wine the reads then
// stalled until the wait gave up, and a wait without a limit never ended. Until the wait pumps
// what the shell sends, the Windows tree reads where it did before.
bool treeReadsOnGuiThread()
{
    return true;
}

} // namespace framework
