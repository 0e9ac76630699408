#include "framework/qt/ApplicationPeer.h"

#include "BuildSettings.h"
#include "framework/Events.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/qt/Text.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

namespace framework::qt {

// Gets no event but the wake-ups, so it never reads one: a wake-up's bytes were written on the
// thread that posted it, and Qt hands them over through locks that race checkers cannot see.
// Whatever the woken code needs crosses under a lock of our own.
class PostedTaskWaker final : public QObject
{
public:
    explicit PostedTaskWaker(std::function<void()> onWake)
        : onWake_(std::move(onWake))
    {
    }

    void wake() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent * /*wakeUp*/) override { onWake_(); }

private:
    const std::function<void()> onWake_;
};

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

bool QtApplication::event(QEvent *event)
{
    // Qt ends the running loop with this event; a handler waiting in a nested pump hears of it
    // here, since no loop of its own is told.
    if (event->type() == QEvent::Quit)
        quitRequested_ = true;
    return QApplication::event(event);
}

ApplicationPeer::ApplicationPeer(int &argc, char **argv)
    : application_(std::make_unique<QtApplication>(argc, argv))
    , postedTaskWaker_(std::make_unique<PostedTaskWaker>([this] { runNextPostedTask(); }))
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildsettings::Version));
    // The installed desktop entry is named by the program's id, not by the program file: the
    // desktop finds the entry, and with it the name and icon, through this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(buildsettings::AppId));
    fontConfig_.wait(); // the forms built next measure their texts
    // The desktop's own style and palette (dark ones included), or the one the user names with
    // -style: the program sets none of its own.
}

ApplicationPeer::~ApplicationPeer() = default;

std::string ApplicationPeer::programFilePath() const
{
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

TShowState ApplicationPeer::startupShowState() const
{
    return TShowState::Normal;
}

void ApplicationPeer::setProgramIcon()
{
    if (programIconSet_)
        return;
    programIconSet_ = true;
    // Straight from the file and by its known format, so that it pays for no MIME look-up and
    // no probing of every image plug-in (each one probed is loaded, with its codec library).
    // Even the one plug-in is why it waits for the main window to be on screen: the desktop
    // takes a shown window's new icon as well as one it had from the start.
    const QString file = QStringLiteral(":/MAINICON");
    if (!QFile::exists(file))
        return; // a program that carries no icon
    QImageReader reader(file, "ico");
    reader.setAutoDetectImageFormat(false); // else the plug-ins before the icon's own are loaded to be asked
    const QImage icon = reader.read();
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void ApplicationPeer::showErrorBox(const std::string &caption, const std::string &text)
{
    setProgramIcon(); // a box before the main window shows carries the icon too
    QMessageBox box(QMessageBox::Critical, fromText8(caption), fromText8(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message is never markup, whatever it contains
    box.exec();
}

void ApplicationPeer::processMessages()
{
    QCoreApplication::processEvents();
}

void ApplicationPeer::waitForMessages()
{
    // A posted task comes as an event too, so nothing a waiting handler waits for can slip by.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool ApplicationPeer::quitRequested() const
{
    return application_->quitRequested();
}

void ApplicationPeer::run(TForm &mainForm)
{
    mainForm.Show(startupShowState());
    setProgramIcon();
    application_->loopStarts();
    QCoreApplication::exec();
    application_->loopEnded();
}

void ApplicationPeer::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(postedTasksLock_);
        postedTasks_.push_back(std::move(task));
    }
    postedTaskWaker_->wake();
}

void ApplicationPeer::runNextPostedTask()
{
    std::function<void()> task;
    {
        const std::lock_guard lock(postedTasksLock_);
        if (postedTasks_.empty())
            return;
        task = std::move(postedTasks_.front());
        postedTasks_.pop_front();
    }
    runGuarded(task);
}

void ApplicationPeer::setBusyCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace framework::qt

std::unique_ptr<framework::ApplicationPeer> framework::backend::createApplicationPeer(TApplication &, int &argc, char **argv)
{
    return std::make_unique<qt::ApplicationPeer>(argc, argv);
}
