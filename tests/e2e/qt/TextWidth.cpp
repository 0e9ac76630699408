// text_width FAMILY PIXELS TEXT...: how wide each text is in the framework's font of that family
// and character height, as Qt lays it out on this display, one width a line. The AT-SPI suite
// holds what the program shows against it: a text shows whole where its control is at least
// that wide.
#include "framework/Types.h"
#include "framework/qt/ValueTypes.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_width FAMILY PIXELS TEXT...\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const framework::TFont font{argv[1], std::atoi(argv[2]), framework::clWindowText};
    const QFontMetrics metrics(framework::qt::toQFont(font));
    for (int i = 3; i < argc; ++i)
        std::printf("%d\n", metrics.horizontalAdvance(QString::fromUtf8(argv[i])));
    return 0;
}
