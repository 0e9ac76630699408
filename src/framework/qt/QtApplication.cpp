#include "framework/qt/QtApplication.h"

#include "BuildSettings.h"
#include "framework/Events.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/qt/Text8.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

namespace framework::qt {

QtApplication::QtApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool QtApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (TApplication *application = TApplication::instance())
            application->handleCurrentException();
    }
    return false;
}

QtApplicationPeer::QtApplicationPeer(int &argc, char **argv)
    : application_(std::make_unique<QtApplication>(argc, argv))
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildsettings::Version));
    // The installed desktop entry is named by the program's id, not by the program file: the
    // desktop finds the entry, and with it the name and icon, through this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(buildsettings::AppId));
    // The desktop's own style and palette (dark ones included), or the one the user names with
    // -style: the program sets none of its own.
    // The program's icon, when the program carries one; straight from the file, so that the
    // start pays for no MIME look-up.
    const QString icon = QStringLiteral(":/MAINICON");
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(QPixmap(icon)));
}

QtApplicationPeer::~QtApplicationPeer() = default;

std::string QtApplicationPeer::programFilePath() const
{
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

TShowState QtApplicationPeer::startupShowState() const
{
    return TShowState::Normal;
}

void QtApplicationPeer::showErrorBox(const std::string &caption, const std::string &text)
{
    QMessageBox box(QMessageBox::Critical, fromText8(caption), fromText8(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message is never markup, whatever it contains
    box.exec();
}

void QtApplicationPeer::processMessages()
{
    QCoreApplication::processEvents();
}

void QtApplicationPeer::run(TForm &mainForm)
{
    mainForm.Show(startupShowState());
    QCoreApplication::exec();
}

void QtApplicationPeer::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(
        application_.get(), [task = std::move(task)] { runGuarded(task); }, Qt::QueuedConnection);
}

void QtApplicationPeer::setBusyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace framework::qt
