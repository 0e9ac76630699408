#include "framework/ReadWait.h"

namespace framework {

// A local folder lists in a few milliseconds, a big one in tens.
int treeReadWaitMs()
{
    return 50;
}

bool treeReadsOnGuiThread()
{
    return false;
}

} // namespace framework
