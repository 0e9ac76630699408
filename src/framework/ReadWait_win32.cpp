#include "framework/ReadWait.h"

namespace framework {

// The shell's first calls on a new thread (its apartment, the desktop folder's binding) take
// hundreds of milliseconds under Wine and on a cold system, before the folder is even listed.
int treeReadWaitMs()
{
    return 1000;
}

} // namespace framework
