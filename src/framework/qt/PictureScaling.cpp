#include "framework/PictureScaling.h"

#include <algorithm>
#include <vector>

namespace framework {

QSize proportionalSize(const QSize &picture, const QSize &box)
{
    if (picture.isEmpty() || (picture.width() <= box.width() && picture.height() <= box.height()))
        return picture;
    // Fit the width first; if that makes it too high, fit the height instead.
    const qint64 heightAtBoxWidth = qint64(picture.height()) * box.width() / picture.width();
    if (heightAtBoxWidth <= box.height())
        return QSize(box.width(), std::max<int>(1, int(heightAtBoxWidth)));
    const qint64 widthAtBoxHeight = qint64(picture.width()) * box.height() / picture.height();
    return QSize(std::max<int>(1, int(widthAtBoxHeight)), box.height());
}

namespace {

// Sums, for every target pixel, how many source pixels of its box are "ink" (palette black).
QImage scaleMono(const QImage &picture, const QSize &size, bool transparentWhite)
{
    const int sw = picture.width();
    const int sh = picture.height();
    const int tw = size.width();
    const int th = size.height();
    const bool lsb = picture.format() == QImage::Format_MonoLSB;
    // Which bit value is dark: the palette entry with the lower lightness.
    const QList<QRgb> palette = picture.colorTable();
    const int inkBit = palette.size() >= 2 && qGray(palette[1]) < qGray(palette[0]) ? 1 : 0;

    std::vector<quint32> ink(std::size_t(tw) * th, 0);
    std::vector<quint32> area(std::size_t(tw) * th, 0);
    std::vector<int> columnOf(sw);
    for (int x = 0; x < sw; ++x)
        columnOf[x] = std::min(tw - 1, int(qint64(x) * tw / sw));
    for (int y = 0; y < sh; ++y) {
        const int ty = std::min(th - 1, int(qint64(y) * th / sh));
        const uchar *line = picture.constScanLine(y);
        quint32 *inkRow = ink.data() + std::size_t(ty) * tw;
        quint32 *areaRow = area.data() + std::size_t(ty) * tw;
        for (int x = 0; x < sw; ++x) {
            const int bit = lsb ? (line[x >> 3] >> (x & 7)) & 1 : (line[x >> 3] >> (7 - (x & 7))) & 1;
            inkRow[columnOf[x]] += (bit == inkBit);
            ++areaRow[columnOf[x]];
        }
    }

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const QRgb inkColor = palette.size() >= 2 ? palette[inkBit] : qRgb(0, 0, 0);
    const QRgb paperColor = palette.size() >= 2 ? palette[1 - inkBit] : qRgb(255, 255, 255);
    for (int y = 0; y < th; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < tw; ++x) {
            const std::size_t i = std::size_t(y) * tw + x;
            const int coverage = area[i] ? int(255 * ink[i] / area[i]) : 0;
            if (transparentWhite) {
                row[x] = qPremultiply(qRgba(qRed(inkColor), qGreen(inkColor), qBlue(inkColor), coverage));
            } else {
                auto mix = [&](int a, int b) { return (a * coverage + b * (255 - coverage)) / 255; };
                row[x] = qRgb(mix(qRed(inkColor), qRed(paperColor)), mix(qGreen(inkColor), qGreen(paperColor)),
                              mix(qBlue(inkColor), qBlue(paperColor)));
            }
        }
    }
    return out;
}

} // namespace

QImage scaledPicture(const QImage &picture, const QSize &size, bool transparentWhite)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const bool mono = picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
    if (mono)
        return scaleMono(picture, size, transparentWhite);
    QImage scaled = size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (transparentWhite && !scaled.hasAlphaChannel()) {
        scaled = scaled.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < scaled.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(scaled.scanLine(y));
            for (int x = 0; x < scaled.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = 0;
        }
    }
    return scaled;
}

} // namespace framework
