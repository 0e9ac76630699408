// A second yardstick: the minimal window plus one line of text, so that the one-time cost of
// the first text (fontconfig, font loading, shaping) is on both sides of the comparison.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(860, 446);
    QLabel label(QStringLiteral("Label1"), &window);
    window.show();
    return application.exec();
}
