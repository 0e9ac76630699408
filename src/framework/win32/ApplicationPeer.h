// The application object's Win32 side: the message loop and pump, tasks posted to the GUI
// thread, the error box, the busy pointer and the keyboard grab of a drag.
#pragma once

#include "framework/Peers.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace framework::win32 {

class NativePeer;

class ApplicationPeer : public framework::ApplicationPeer
{
public:
    ApplicationPeer();
    ~ApplicationPeer() override;
    ApplicationPeer(const ApplicationPeer &) = delete;
    ApplicationPeer &operator=(const ApplicationPeer &) = delete;

    // The one that exists; null before and after.
    static ApplicationPeer *instance();

    std::string programFilePath() const override;
    TShowState startupShowState() const override;
    void showErrorBox(const std::string &caption, const std::string &text) override;
    void processMessages() override;
    void waitForMessages() override;
    bool quitRequested() const override { return quit_ && mainForm_; }
    void run(TForm &mainForm) override;
    // Tasks run from the loop or the pump, and never while a native control handles a mouse
    // button press (NativePeer::handlingPress): the modal loop that a list or a tree runs to tell
    // a click from a drag would run them, and a task that pumps messages there (a handler) would
    // take the button's release away from it. They wait until the press has been handled.
    void post(std::function<void()> task) override;
    // The press that held the tasks back has been handled.
    void pressHandled();
    void setBusyCursor(bool busy) override;

    bool busy() const { return busy_; }
    // The form the loop runs for; null outside run().
    TForm *mainForm() const { return mainForm_; }
    // Closing the main form: the loop ends as soon as control returns to it.
    void requestQuit() { quit_ = true; }
    // While set, key messages go to this peer's preTranslate() before any other (a splitter's
    // drag takes Escape wherever the focus is).
    void setKeyboardGrab(NativePeer *peer) { grab_ = peer; }

    // One message through the backend: the keyboard grab and the peers' preTranslate() for keys,
    // then TranslateMessage and DispatchMessage.
    void handleMessage(MSG &message);

    // The show command the first ShowWindow of the main form gets for a show state.
    static int showCommand(TShowState state);
    // The show state of a STARTUPINFO show command (STARTF_USESHOWWINDOW's wShowWindow).
    static TShowState showStateOf(int showCommand);

private:
    static LRESULT CALLBACK taskWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void runTasks();

    HWND taskWindow_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    bool wakePending_ = false; // a wake-up message is on its way to the task window
    bool heldByPress_ = false; // tasks wait for a press to be handled
    bool busy_ = false;
    bool quit_ = false;
    TForm *mainForm_ = nullptr;
    NativePeer *grab_ = nullptr;
};

} // namespace framework::win32
