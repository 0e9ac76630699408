// Vireldo: shows where the system keeps its well-known folders.
#include "BuildSettings.h"
#include "app/Unit1.h"
#include "framework/TApplication.h"
#include "system/OleSession.h"

#include <QStyle>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    framework::TApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildsettings::Version));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    sys::OleSession ole;
    {
        TForm1 Form1;
        Form1.doCreate();
        Form1.show();
        application.exec();
    }
    return 0;
}
