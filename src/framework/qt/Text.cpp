#include "framework/qt/Text.h"

#include "shell/Utf8.h"

namespace framework::qt {

QString fromText8(std::string_view text)
{
    const std::string readable = shell::toReadableUtf8(text);
    return QString::fromUtf8(readable.data(), static_cast<qsizetype>(readable.size()));
}

} // namespace framework::qt
