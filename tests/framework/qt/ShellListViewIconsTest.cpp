// The item icons: MIME types judged by name only, one cached icon per type, the link overlay
// and the stand-ins for missing theme icons.
#include "shell/Namespace.h"
#include "shell/qt/ItemIcons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

using shell::ItemIcons;
using shell::ItemKind;

TEST(ShellListViewIcons, TheCacheBelongsToTheApplication)
{
    ItemIcons &icons = ItemIcons::instance();
    EXPECT_EQ(icons.parent(), QCoreApplication::instance());
    EXPECT_EQ(&ItemIcons::instance(), &icons);
}

TEST(ShellListViewIcons, MimeTypesComeFromTheNameAlone)
{
    // The cwd holds no such files: a lookup that tried to read them would fall back to
    // octet-stream instead of the type the name says.
    struct Case {
        const char *name;
        std::uint8_t flags;
        const char *mime;
    };
    const Case cases[] = {
        {"photo.png", 0, "image/png"},
        {"script.sh", 0, "application/x-shellscript"},
        {"Makefile", 0, "text/x-makefile"},
        {"no-extension", 0, "application/octet-stream"},
        {"folder.png", shell::IsFolder, "inode/directory"},
        {"\xff\xfe.txt", 0, "text/plain"},
    };
    ItemIcons &icons = ItemIcons::instance();
    for (const Case &c : cases)
        EXPECT_EQ(icons.mimeTypeName(c.name, c.flags).toStdString(), c.mime) << c.name;
}

TEST(ShellListViewIcons, OneIconPerTypeAndAnOverlayForLinks)
{
    ItemIcons &icons = ItemIcons::instance();
    const QIcon a = icons.icon(ItemKind::FileSystem, "a.txt", 0);
    const QIcon b = icons.icon(ItemKind::FileSystem, "b.txt", 0);
    const QIcon linked = icons.icon(ItemKind::FileSystem, "c.txt", shell::IsLink);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_NE(a.cacheKey(), linked.cacheKey());
    EXPECT_EQ(linked.cacheKey(), icons.icon(ItemKind::FileSystem, "d.txt", shell::IsLink).cacheKey());

    // The overlay changes the picture, also where the theme has no link emblem.
    const QImage plain = a.pixmap(32, 32).toImage();
    const QImage overlaid = linked.pixmap(32, 32).toImage();
    ASSERT_FALSE(overlaid.isNull());
    EXPECT_EQ(overlaid.size(), QSize(32, 32));
    EXPECT_NE(plain, overlaid);

    const QIcon folder = icons.icon(ItemKind::FileSystem, "x", shell::IsFolder);
    const QIcon folderLink = icons.icon(ItemKind::FileSystem, "x", shell::IsFolder | shell::IsLink);
    EXPECT_NE(folder.cacheKey(), folderLink.cacheKey());
}

TEST(ShellListViewIcons, EveryKindHasAnIcon)
{
    ItemIcons &icons = ItemIcons::instance();
    for (ItemKind kind : {ItemKind::Home, ItemKind::Computer, ItemKind::Network, ItemKind::Trash, ItemKind::Volume,
                          ItemKind::Internet, ItemKind::ControlPanel, ItemKind::Printers})
        EXPECT_FALSE(icons.icon(kind, "", shell::IsFolder).pixmap(16, 16).isNull()) << int(kind);
    // A type the theme surely lacks still gets a picture.
    const QMimeType odd = icons.mimeTypeForName(QStringLiteral("application/x-vireldo-none"));
    EXPECT_FALSE(icons.iconForMimeType(odd).pixmap(16, 16).isNull());
    EXPECT_FALSE(icons.icon(ItemKind::FileSystem, "weird.zzzqqq", 0).pixmap(16, 16).isNull());
}
