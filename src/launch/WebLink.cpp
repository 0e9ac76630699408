#include "launch/WebLink.h"

#include "BuildSettings.h"

namespace launch {

std::string webLinkCommandLine()
{
    return std::string(systemOpener()) + buildsettings::WebAddress;
}

} // namespace launch
