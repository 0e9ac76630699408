#include "framework/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace framework::qt {

FontConfigWarmUp::FontConfigWarmUp()
    : loading_([] { FcInit(); })
{
}

} // namespace framework::qt
