#include "framework/Exception.h"

namespace framework {

EListError EListError::indexOutOfRange(int index)
{
    return EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

} // namespace framework
