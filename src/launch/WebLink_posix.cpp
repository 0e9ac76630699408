#include "launch/WebLink.h"

namespace launch {

// xdg-open hands the address to the desktop's default browser.
const char *systemOpener()
{
    return "xdg-open ";
}

} // namespace launch
