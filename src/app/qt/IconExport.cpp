// Turns the program's icon (a Windows icon file, which the program carries for its own window)
// into what a freedesktop icon theme reads: PNG files in the theme's sizes and a scalable SVG,
// all drawn from the same picture. The picture is pixel art of 32 x 32, so the larger PNGs and
// the SVG keep its square pixels (whole multiples, no blur) and only the 16-pixel one is smoothed.
//
//   vireldo_icon_export <icon.ico> <output folder>
// writes <output folder>/<N>x<N>/vireldo.png for every size below and scalable/vireldo.svg.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QColor>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

bool writePng(const QImage &picture, int size, const QString &folder)
{
    const QString dir = folder + QStringLiteral("/%1x%1").arg(size);
    if (!QDir().mkpath(dir))
        return false;
    // 48 is no whole multiple of 32: its pixels come out one or two screen pixels wide, which
    // stays sharp; only the step down to 16 needs smoothing.
    const Qt::TransformationMode mode = size < picture.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
    const QImage scaled = picture.scaled(size, size, Qt::IgnoreAspectRatio, mode);
    return scaled.save(dir + QStringLiteral("/vireldo.png"), "PNG");
}

// One rectangle per run of equal pixels along a row; see-through pixels are left out.
bool writeSvg(const QImage &picture, const QString &folder)
{
    const QString dir = folder + QStringLiteral("/scalable");
    if (!QDir().mkpath(dir))
        return false;
    QFile file(dir + QStringLiteral("/vireldo.svg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\""
        << picture.height() << "\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width();) {
            const QRgb pixel = picture.pixel(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) > 0) {
                out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << QColor(pixel).name(QColor::HexRgb) << '"';
                if (qAlpha(pixel) < 255)
                    out << " fill-opacity=\"" << QString::number(qAlpha(pixel) / 255.0, 'g', 3) << '"';
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vireldo_icon_export <icon.ico> <output folder>\n");
        return 2;
    }
    const QImage picture = QImage(args[1]).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "vireldo_icon_export: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const int size : kSizes) {
        if (!writePng(picture, size, args[2])) {
            std::fprintf(stderr, "vireldo_icon_export: cannot write the %d-pixel icon\n", size);
            return 1;
        }
    }
    if (!writeSvg(picture, args[2])) {
        std::fprintf(stderr, "vireldo_icon_export: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
