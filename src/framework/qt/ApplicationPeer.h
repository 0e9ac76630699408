// The application on Qt: the QApplication itself, with the last guard against errors crossing
// Qt's event loop, and the framework's application peer over it.
#pragma once

#include "framework/Peers.h"
#include "framework/qt/FontConfigWarmUp.h"

#include <QApplication>

#include <deque>
#include <memory>
#include <mutex>

namespace framework::qt {

class QtApplication : public QApplication
{
    Q_OBJECT

public:
    QtApplication(int &argc, char **argv);

    // No error may cross Qt's event loop: whatever a handler lets through ends in the error box.
    bool notify(QObject *receiver, QEvent *event) override;

    // The running loop has been asked to end (the last window closed, or quit()) and has not
    // yet; a quit outside the loop does not count.
    bool quitRequested() const { return inLoop_ && quitRequested_; }
    void loopStarts()
    {
        quitRequested_ = false;
        inLoop_ = true;
    }
    void loopEnded()
    {
        quitRequested_ = false;
        inLoop_ = false;
    }

protected:
    bool event(QEvent *event) override;

private:
    bool quitRequested_ = false;
    bool inLoop_ = false;
};

class PostedTaskWaker;

class ApplicationPeer : public framework::ApplicationPeer
{
public:
    ApplicationPeer(int &argc, char **argv);
    ~ApplicationPeer() override;

    std::string programFilePath() const override;
    TShowState startupShowState() const override;
    void showErrorBox(const std::string &caption, const std::string &text) override;
    void processMessages() override;
    void waitForMessages() override;
    bool quitRequested() const override;
    void run(TForm &mainForm) override;
    void post(std::function<void()> task) override;
    void setBusyCursor(bool busy) override;

private:
    // The program's icon for every window, set once: when the main window has been shown, or
    // before the first error box if that comes sooner.
    void setProgramIcon();
    // Runs the oldest posted task; one wake-up per task keeps them in the order posted.
    void runNextPostedTask();

    // Posted tasks cross threads here, under a lock of our own, rather than inside Qt's event:
    // the hand-off is then one that race checkers can see. Declared before the application
    // object, so the queue outlives the wake-ups still queued on it.
    std::mutex postedTasksLock_;
    std::deque<std::function<void()>> postedTasks_;
    FontConfigWarmUp fontConfig_; // first: it runs while the application object is built
    std::unique_ptr<QtApplication> application_;
    // Lives on the GUI thread and gets one bare event per posted task.
    std::unique_ptr<PostedTaskWaker> postedTaskWaker_;
    bool programIconSet_ = false;
};

} // namespace framework::qt
