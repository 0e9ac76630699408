// What `cmake --install` puts into the icon theme: the program's one picture as PNG files in the
// theme's sizes and as a scalable SVG, and nothing the theme cannot read.
#include "TempTree.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The picture an SVG of one-pixel-high rectangles draws, on a see-through canvas.
QImage drawnBy(const QString &svg, QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    static const QRegularExpression rect(QStringLiteral(
        R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="(#[0-9a-f]{6})"/>)re"));
    for (auto match = rect.globalMatch(svg); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt(), width = m.captured(3).toInt();
        for (int i = x; i < x + width; ++i)
            canvas.setPixel(i, y, QColor(m.captured(4)).rgba());
    }
    return canvas;
}

TEST(InstalledIcons, TheThemeGetsPngsInItsSizesAndAnSvgOfTheSamePictureAndNoIco)
{
    testsupport::TempTree prefix;
    // By the program's component, so that install_manifest.txt of the user's own install stays.
    const std::string install = std::string("'") + VIRELDO_CMAKE + "' --install '" + VIRELDO_BUILD_DIR
        + "' --component vireldo --prefix '" + prefix.root() + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path icons = fs::path(prefix.root()) / "share/icons";
    for (const auto &entry : fs::recursive_directory_iterator(icons)) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(entry.is_directory() || extension == ".png" || extension == ".svg") << entry.path();
    }

    const QImage picture = QImage(QStringLiteral(VIRELDO_SOURCE_DIR "/src/app/resources/mainicon.ico"))
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string file = (icons / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/vireldo.png").string();
        const QImage png(QString::fromStdString(file), "PNG");
        ASSERT_FALSE(png.isNull()) << file;
        EXPECT_EQ(png.size(), QSize(size, size)) << file;
        if (size % 32 == 0) { // whole multiples keep every pixel of the picture
            EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32).scaled(32, 32), picture) << file;
        }
    }

    QFile svg(QString::fromStdString((icons / "hicolor/scalable/apps/vireldo.svg").string()));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 32 32\"")));
    QImage opaque = picture;
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            if (qAlpha(opaque.pixel(x, y)) == 0)
                opaque.setPixel(x, y, 0);
    EXPECT_EQ(drawnBy(text, picture.size()), opaque);
}

} // namespace
