// The application object: title, error box, message pump, message loop, tasks posted to the GUI
// thread and the busy pointer. Exactly one exists while the program runs (Application()).
#pragma once

#include "framework/TObject.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace framework {

class ApplicationPeer;
class TForm;

class TApplication : public TObject
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    static TApplication *instance();

    // The program file's name without folder and extension, every character after the first in
    // lower case ("C:\Tools\ABC.EXE" gives "Abc"). Either separator ends a folder.
    static std::string titleFromProgramFile(std::string_view programFile);
    const std::string &Title() const { return title_; }

    // The error box text: the message, with a "." behind it when the message is not empty and
    // its last character comes after "." in character code order (a letter, a digit or ":" gets
    // one; ".", ")", "!" or a blank does not).
    static std::string errorBoxText(std::string_view message);

    // Shows an error that a handler did not catch in the error box (modal, stop icon, OK).
    void handleException(const std::exception &error) noexcept;
    // The same for the exception being handled; call it only inside a catch block.
    void handleCurrentException() noexcept;
    void showErrorBox(std::string_view message) noexcept;

    // Where error boxes go; tests record them instead of showing a modal box.
    using ErrorBoxPresenter = std::function<void(const std::string &caption, const std::string &text)>;
    void setErrorBoxPresenter(ErrorBoxPresenter presenter) { presenter_ = std::move(presenter); }

    // Handles every message waiting now; never waits for new ones.
    void ProcessMessages();
    // Waits for the next message or posted task (at most a short while), then handles every
    // message waiting. For a handler that waits for an answer (AwaitAnswer.h).
    void waitForMessages();
    // The main form has been closed: the message loop ends once the handlers return.
    bool quitRequested() const;
    // Shows the main form in the show state the process was started with and handles messages
    // until the form is closed.
    void Run(TForm &mainForm);
    // Runs a task on the GUI thread, from the message loop or the pump. Any thread may call it.
    void post(std::function<void()> task);

    // The busy pointer, while at least one BusyCursor lives.
    void beginBusy();
    void endBusy();

    ApplicationPeer &peer() const { return *peer_; }

private:
    std::unique_ptr<ApplicationPeer> peer_;
    std::string title_;
    ErrorBoxPresenter presenter_;
    int busy_ = 0;
};

// The application object, null before it exists and after it is gone.
inline TApplication *Application()
{
    return TApplication::instance();
}

// The busy pointer for one scope.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace framework
