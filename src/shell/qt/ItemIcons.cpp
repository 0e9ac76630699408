#include "shell/qt/ItemIcons.h"

#include "shell/Namespace.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {
namespace {

// Paints an item's icon with the link emblem in its lower left corner, at whatever size the
// view asks for, so that the overlay stays crisp on every row height and screen scale.
class LinkOverlayEngine : public QIconEngine
{
public:
    LinkOverlayEngine(QIcon base, QIcon emblem)
        : base_(std::move(base))
        , emblem_(std::move(emblem))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        base_.paint(painter, rect, Qt::AlignCenter, mode, state);
        const int side = std::max(rect.width() / 2, 6);
        const QRect corner(rect.left(), rect.bottom() - side + 1, side, side);
        if (!emblem_.isNull()) {
            emblem_.paint(painter, corner, Qt::AlignCenter, mode, QIcon::Off);
            return;
        }
        // The theme has no link emblem: a small white tile with a bent arrow says the same.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, std::max(1.0, side / 10.0)));
        painter->setBrush(Qt::white);
        painter->drawRect(QRectF(corner).adjusted(0.5, 0.5, -0.5, -0.5));
        QPainterPath arrow;
        const QRectF in = QRectF(corner).adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25);
        arrow.moveTo(in.left(), in.bottom());
        arrow.quadTo(in.left(), in.top(), in.right(), in.top());
        arrow.moveTo(in.right() - in.width() * 0.4, in.top() - in.height() * 0.25);
        arrow.lineTo(in.right(), in.top());
        arrow.lineTo(in.right() - in.width() * 0.4, in.top() + in.height() * 0.25);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(arrow);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap out(size);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return out;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return base_.availableSizes(mode, state);
    }

    QIconEngine *clone() const override { return new LinkOverlayEngine(base_, emblem_); }
    QString key() const override { return QStringLiteral("vireldo-link-overlay"); }

private:
    QIcon base_;
    QIcon emblem_;
};

QString fromBytes(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

ItemIcons::ItemIcons(QObject *application)
    : QObject(application)
{
    setObjectName(QStringLiteral("ItemIcons"));
}

ItemIcons &ItemIcons::instance()
{
    QCoreApplication *app = QCoreApplication::instance();
    Q_ASSERT_X(app, "ItemIcons::instance", "needs the application object");
    if (auto *existing = app->findChild<ItemIcons *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ItemIcons(app);
}

QIcon ItemIcons::themed(const QString &name, const QString &generic, QStyle::StandardPixmap fallback) const
{
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    if (!generic.isEmpty() && QIcon::hasThemeIcon(generic))
        return QIcon::fromTheme(generic);
    return QApplication::style()->standardIcon(fallback);
}

QIcon ItemIcons::cached(const QString &key, bool link, const std::function<QIcon()> &make)
{
    QHash<QString, QIcon> &cache = link ? linkIcons_ : icons_;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    if (link) {
        const QIcon emblem = QIcon::hasThemeIcon(QStringLiteral("emblem-symbolic-link"))
                                 ? QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"))
                                 : QIcon();
        icon = QIcon(new LinkOverlayEngine(cached(key, false, make), emblem));
    } else {
        icon = make();
    }
    cache.insert(key, icon);
    return icon;
}

QMimeType ItemIcons::mimeType(std::string_view name, std::uint8_t flags)
{
    if (flags & IsFolder)
        return database_.mimeTypeForName(QStringLiteral("inode/directory"));
    // By the name alone: listing a folder must never open its files.
    return database_.mimeTypeForFile(fromBytes(name), QMimeDatabase::MatchExtension);
}

QString ItemIcons::mimeTypeName(std::string_view name, std::uint8_t flags)
{
    return mimeType(name, flags).name();
}

QIcon ItemIcons::iconForMimeType(const QMimeType &type, bool link)
{
    if (type.name() == QLatin1String("inode/directory"))
        return folderIcon(false, link);
    return cached(type.name(), link, [&] {
        return themed(type.iconName(), type.genericIconName(), QStyle::SP_FileIcon);
    });
}

QIcon ItemIcons::folderIcon(bool open, bool link)
{
    const QString key = open ? QStringLiteral("folder-open") : QStringLiteral("folder");
    return cached(key, link, [&] {
        return themed(key, QStringLiteral("folder"), open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon);
    });
}

QIcon ItemIcons::virtualFolderIcon(ItemKind kind)
{
    struct Look {
        const char *name;
        QStyle::StandardPixmap fallback;
    };
    Look look{"folder", QStyle::SP_DirIcon};
    switch (kind) {
    case ItemKind::Home: look = {"user-home", QStyle::SP_DirHomeIcon}; break;
    case ItemKind::Computer: look = {"computer", QStyle::SP_ComputerIcon}; break;
    case ItemKind::Network: look = {"network-workgroup", QStyle::SP_DriveNetIcon}; break;
    case ItemKind::Trash: look = {"user-trash", QStyle::SP_TrashIcon}; break;
    case ItemKind::Volume: look = {"drive-harddisk", QStyle::SP_DriveHDIcon}; break;
    case ItemKind::Internet: look = {"applications-internet", QStyle::SP_DriveNetIcon}; break;
    case ItemKind::ControlPanel: look = {"preferences-system", QStyle::SP_ComputerIcon}; break;
    case ItemKind::Printers: look = {"printer", QStyle::SP_ComputerIcon}; break;
    case ItemKind::FileSystem:
    case ItemKind::Shell: break;
    }
    const QString name = QString::fromLatin1(look.name);
    return cached(QStringLiteral("virtual:") + name, false,
                  [&] { return themed(name, QStringLiteral("folder"), look.fallback); });
}

QIcon ItemIcons::icon(ItemKind kind, std::string_view name, std::uint8_t flags, bool open)
{
    if (kind != ItemKind::FileSystem)
        return virtualFolderIcon(kind);
    const bool link = flags & IsLink;
    if (flags & IsFolder)
        return folderIcon(open, link);
    return iconForMimeType(mimeType(name, flags), link);
}

} // namespace shell
