/*
 * Sets up the program's title and icon and brings errors to the user. An exception that escapes an
 * event handler is caught in notify(), sorted by handleCurrentException() and ends in
 * showErrorBox(), which uses the presenter if one is set and a modal box otherwise.
 */
#include "framework/TApplication.h"

#include "framework/Text8.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QMessageBox>

namespace framework {

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , title_(titleFromProgramFile(QCoreApplication::applicationFilePath()))
{
    // The program's icon, when the program carries one.
    const QString icon = QStringLiteral(":/MAINICON");
    if (QFile::exists(icon))
        setWindowIcon(QIcon(QPixmap(icon))); // straight from the file: no MIME look-up at start
}

QString TApplication::titleFromProgramFile(const QString &programFile)
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so MY.APP.EXE gives My.app; a name whose only dot comes first
    // is kept whole.
    if (dot > 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString TApplication::errorBoxText(const QString &message)
{
    // "Failed" gets a full stop, while "Failed!" does not, as "!" comes before "." in code order.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::handleException(const std::exception &error)
{
    showErrorBox(fromText8(error.what()));
}

void TApplication::handleCurrentException()
{
    try {
        // Throws the current exception again to learn its type; with none being handled, this
        // would end the program.
        throw;
    } catch (const std::exception &error) {
        handleException(error);
    } catch (...) {
        showErrorBox(QStringLiteral("Unbekannter Fehler"));
    }
}

void TApplication::showErrorBox(const QString &message)
{
    const QString text = errorBoxText(message);
    if (presenter_) {
        presenter_(title_, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a message is never markup, whatever it contains
    box.exec();
}

void TApplication::processMessages()
{
    QCoreApplication::processEvents();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleCurrentException();
    }
    // Reached only after an exception: the event counts as not handled and the loop goes on.
    return false;
}

} // namespace framework
