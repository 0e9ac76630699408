// Icons of namespace items from the freedesktop icon theme, by MIME type looked up by name
// (never by reading file contents), cached per type; links get an overlay.
#pragma once

#include "shell/ItemIdList.h"

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QObject>
#include <QStyle>

#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

class ItemIcons : public QObject
{
    Q_OBJECT

public:
    // The one cache of the process. It lives as a child of the application object, so it goes
    // with the application and needs no global of its own. GUI thread only.
    static ItemIcons &instance();

    // The icon of a listed item: virtual folders by their kind, folders as folders, everything
    // else by the MIME type its name suggests. flags are shell::ItemFlag bits.
    QIcon icon(ItemKind kind, std::string_view name, std::uint8_t flags, bool open = false);

    // The MIME type of an item judged by its name alone: folders are "inode/directory", a name
    // without a known pattern is "application/octet-stream".
    QMimeType mimeType(std::string_view name, std::uint8_t flags);
    QString mimeTypeName(std::string_view name, std::uint8_t flags); // for the type column
    QMimeType mimeTypeForName(const QString &mimeName) const { return database_.mimeTypeForName(mimeName); }

    // Cached per MIME type; link = with the symbolic-link overlay.
    QIcon iconForMimeType(const QMimeType &type, bool link = false);
    QIcon folderIcon(bool open = false, bool link = false);
    QIcon virtualFolderIcon(ItemKind kind);

private:
    explicit ItemIcons(QObject *application);

    // The theme's icon of that name, else the generic one, else the style's stand-in.
    QIcon themed(const QString &name, const QString &generic, QStyle::StandardPixmap fallback) const;
    QIcon cached(const QString &key, bool link, const std::function<QIcon()> &make);

    QMimeDatabase database_;
    QHash<QString, QIcon> icons_;     // by MIME type name or icon role
    QHash<QString, QIcon> linkIcons_; // the same keys, with the link overlay
};

} // namespace shell
