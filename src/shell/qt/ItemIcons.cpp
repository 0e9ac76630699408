#include "shell/qt/ItemIcons.h"

#include "shell/Namespace.h"

#include <QApplication>
#include <QStyle>

namespace shell {

ItemIcons &ItemIcons::instance()
{
    static ItemIcons icons;
    return icons;
}

QIcon ItemIcons::icon(ItemKind, std::string_view, std::uint8_t flags, bool)
{
    return QApplication::style()->standardIcon((flags & IsFolder) ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

QString ItemIcons::mimeTypeName(std::string_view, std::uint8_t flags)
{
    return (flags & IsFolder) ? QStringLiteral("inode/directory") : QStringLiteral("application/octet-stream");
}

} // namespace shell
