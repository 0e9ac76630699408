// The maker's logo as the layout carries it: a bitmap of 2369 x 780 pixels, 1 bit per pixel,
// drawn black on white (resources/logo.bmp, built into the program).
#pragma once

#include "framework/TPicture.h"

namespace app {

const framework::TPicture &logoPicture();

} // namespace app
