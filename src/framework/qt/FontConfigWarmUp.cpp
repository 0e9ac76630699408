#include "framework/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace framework::qt {

FontConfigWarmUp::FontConfigWarmUp()
    : thread_([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace framework::qt
