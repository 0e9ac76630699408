// Icons of namespace items from the freedesktop icon theme, by MIME type looked up by name
// (never by reading file contents), cached per type; links get an overlay.
#pragma once

#include "shell/ItemIdList.h"

#include <QIcon>

#include <cstdint>
#include <string_view>

namespace shell {

class ItemIcons
{
public:
    // The one cache, owned by the application object.
    static ItemIcons &instance();

    // flags are shell::ItemFlag bits of the listed item.
    QIcon icon(ItemKind kind, std::string_view name, std::uint8_t flags, bool open = false);
    QString mimeTypeName(std::string_view name, std::uint8_t flags); // for the type column
};

} // namespace shell
