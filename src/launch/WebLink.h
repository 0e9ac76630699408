// The fixed command line behind the footer's logo and web address.
#pragma once

#include <string>

namespace launch {

// The system's way of opening an address in the user's browser, ready to take the address:
// "xdg-open " on Linux, "cmd /C start " on Windows.
const char *systemOpener();

// The opener followed by the maker's web address. The build refuses an address that could make
// this line anything but one open command (cmake/WebAddress.cmake).
std::string webLinkCommandLine();

} // namespace launch
