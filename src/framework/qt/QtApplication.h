// The application on Qt: the QApplication itself, with the last guard against errors crossing
// Qt's event loop, and the framework's application peer over it.
#pragma once

#include "framework/Peers.h"
#include "framework/qt/FontConfigWarmUp.h"

#include <QApplication>

#include <memory>

namespace framework::qt {

class QtApplication : public QApplication
{
    Q_OBJECT

public:
    QtApplication(int &argc, char **argv);

    // No error may cross Qt's event loop: whatever a handler lets through ends in the error box.
    bool notify(QObject *receiver, QEvent *event) override;
};

class QtApplicationPeer : public ApplicationPeer
{
public:
    QtApplicationPeer(int &argc, char **argv);
    ~QtApplicationPeer() override;

    std::string programFilePath() const override;
    TShowState startupShowState() const override;
    void showErrorBox(const std::string &caption, const std::string &text) override;
    void processMessages() override;
    void run(TForm &mainForm) override;
    void post(std::function<void()> task) override;
    void setBusyCursor(bool busy) override;

private:
    // The program's icon for every window, set once: when the main window has been shown, or
    // before the first error box if that comes sooner.
    void setProgramIcon();

    FontConfigWarmUp fontConfig_; // first: it runs while the application object is built
    std::unique_ptr<QtApplication> application_;
    bool programIconSet_ = false;
};

} // namespace framework::qt
