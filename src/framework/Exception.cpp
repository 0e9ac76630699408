#include "framework/Exception.h"

#include "framework/SystemText.h"

namespace framework {

EListError EListError::indexOutOfRange(int index)
{
    return EListError(systemText(u8"Listenindex überschreitet das Maximum (") + std::to_string(index) + ")");
}

EInsertError EInsertError::cannotInsert()
{
    return EInsertError(systemText(u8"Zeile kann nicht eingefügt werden"));
}

EInvalidPath EInvalidPath::forPath(const std::string &path)
{
    return EInvalidPath(systemText(u8"Fehler beim Festlegen des Pfades: \"") + path + "\"");
}

} // namespace framework
