#include "launch/WebLink.h"

namespace launch {

// The command interpreter's start command hands the address to the shell, which opens it in the
// default browser.
const char *systemOpener()
{
    return "cmd /C start ";
}

} // namespace launch
