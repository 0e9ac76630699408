// The application object: title, icon, error box, message pump and message loop.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace framework {

class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    static TApplication *instance() { return qobject_cast<TApplication *>(QCoreApplication::instance()); }

    // The program file's name without folder and extension, every character after the first
    // in lower case ("ABC.EXE" gives "Abc").
    static QString titleFromProgramFile(const QString &programFile);
    QString title() const { return title_; }

    // The error box text: the message, with a "." behind it when the message is not empty and
    // its last character comes after "." in character code order.
    static QString errorBoxText(const QString &message);

    // Shows an error that a handler did not catch in the error box (modal, stop icon, OK).
    void handleException(const std::exception &error);
    // The same for the exception being handled; call it only inside a catch block.
    void handleCurrentException();
    void showErrorBox(const QString &message);

    // Where error boxes go; tests record them instead of showing a modal box.
    using ErrorBoxPresenter = std::function<void(const QString &caption, const QString &text)>;
    void setErrorBoxPresenter(ErrorBoxPresenter presenter) { presenter_ = std::move(presenter); }

    // Handles every event waiting now; never waits for new ones.
    void processMessages();

    // The last guard: no exception may cross Qt's event loop.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString title_;
    ErrorBoxPresenter presenter_;
};

} // namespace framework
