#include "framework/win32/ApplicationPeer.h"

#include "framework/Events.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/win32/ControlPeer.h"
#include "framework/win32/Text.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <iterator>
#include <utility>

namespace framework::win32 {
namespace {

ApplicationPeer *theApplication = nullptr;
constexpr UINT kRunTasks = WM_APP + 1;
const wchar_t kTaskWindowClass[] = L"Vireldo.Tasks";

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

ApplicationPeer::ApplicationPeer()
{
    theApplication = this;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The controls keep the system's classic look: the manifest asks for the common controls of
    // version 6 for their interface, not for visual styles inside the window.
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = taskWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kTaskWindowClass;
    RegisterClassExW(&windowClass);
    taskWindow_ = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
}

ApplicationPeer::~ApplicationPeer()
{
    if (taskWindow_)
        DestroyWindow(taskWindow_);
    theApplication = nullptr;
}

ApplicationPeer *ApplicationPeer::instance()
{
    return theApplication;
}

std::string ApplicationPeer::programFilePath() const
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return systemFromWide(path);
}

TShowState ApplicationPeer::showStateOf(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMAXIMIZED: return TShowState::Maximized;
    case SW_SHOWMINNOACTIVE: return TShowState::MinimizedNoActivate;
    default: return TShowState::Normal;
    }
}

int ApplicationPeer::showCommand(TShowState state)
{
    switch (state) {
    case TShowState::Maximized: return SW_SHOWMAXIMIZED;
    case TShowState::MinimizedNoActivate: return SW_SHOWMINNOACTIVE;
    case TShowState::Normal: break;
    }
    return SW_SHOWNORMAL;
}

TShowState ApplicationPeer::startupShowState() const
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return TShowState::Normal;
    return showStateOf(startup.wShowWindow);
}

void ApplicationPeer::showErrorBox(const std::string &caption, const std::string &text)
{
    // Owned by the main window while it shows, so the box keeps it from input; before that
    // (an error in the creation handler) the box stands alone and keeps the task from input.
    HWND owner = nullptr;
    if (mainForm_) {
        if (NativePeer *peer = NativePeer::of(mainForm_); peer && peer->hwnd() && IsWindowVisible(peer->hwnd()))
            owner = peer->hwnd();
    }
    // The names an error names read as they are, as in the panes.
    MessageBoxW(owner, shownFromSystem(text).c_str(), shownFromSystem(caption).c_str(),
                MB_OK | MB_ICONSTOP | (owner ? 0 : MB_TASKMODAL));
}

void ApplicationPeer::handleMessage(MSG &message)
{
    if (isKeyMessage(message.message)) {
        bool swallowed = false;
        runGuarded([&] {
            if (grab_ && grab_->preTranslate(message)) {
                swallowed = true;
                return;
            }
            for (NativePeer *peer = NativePeer::owningWindow(message.hwnd); peer; peer = peer->parentPeer()) {
                if (peer->preTranslate(message)) {
                    swallowed = true;
                    return;
                }
            }
        });
        if (swallowed)
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void ApplicationPeer::processMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_ = true;
            continue;
        }
        handleMessage(message);
    }
}

void ApplicationPeer::waitForMessages()
{
    // A posted task comes as a message; the time-out covers a wake-up the task queue did not
    // send (one already on its way, held while a press is handled).
    MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    processMessages();
}

void ApplicationPeer::run(TForm &mainForm)
{
    mainForm_ = &mainForm;
    quit_ = false;
    runGuarded([&] { mainForm.Show(startupShowState()); });
    MSG message;
    while (!quit_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        handleMessage(message);
    }
    mainForm_ = nullptr;
    quit_ = false;
    // What was posted before the close and not run ends with the loop; later tasks run at the next pump.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
}

void ApplicationPeer::post(std::function<void()> task)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // One wake-up message at a time; a queue that is not empty need not have one on its way
        // (tasks put back when the loop ended), so the flag, not the queue, tells.
        wake = !wakePending_ && taskWindow_;
        wakePending_ = wakePending_ || wake;
    }
    if (wake && taskWindow_)
        PostMessageW(taskWindow_, kRunTasks, 0, 0);
}

void ApplicationPeer::pressHandled()
{
    if (!heldByPress_)
        return;
    heldByPress_ = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        wake = !wakePending_ && taskWindow_ && !tasks_.empty();
        wakePending_ = wakePending_ || wake;
    }
    if (wake)
        PostMessageW(taskWindow_, kRunTasks, 0, 0);
}

void ApplicationPeer::runTasks()
{
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        wakePending_ = false;
        if (NativePeer::handlingPress()) {
            heldByPress_ = true; // pressHandled() wakes the tasks again
            return;
        }
        tasks.swap(tasks_);
    }
    while (!tasks.empty()) {
        // Closing the main form ends the loop at once: what was posted after stays unrun.
        if (mainForm_ && quit_) {
            std::lock_guard lock(mutex_);
            tasks_.insert(tasks_.begin(), std::make_move_iterator(tasks.begin()), std::make_move_iterator(tasks.end()));
            return;
        }
        const std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        runGuarded(task);
    }
}

LRESULT CALLBACK ApplicationPeer::taskWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunTasks) {
        if (theApplication)
            theApplication->runTasks();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ApplicationPeer::setBusyCursor(bool busy)
{
    busy_ = busy;
    // The pointer changes at once, not only when the mouse next moves.
    POINT at;
    if (!GetCursorPos(&at))
        return;
    HWND window = WindowFromPoint(at);
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return;
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
}

} // namespace framework::win32

std::unique_ptr<framework::ApplicationPeer> framework::backend::createApplicationPeer(TApplication &, int &, char **)
{
    return std::make_unique<win32::ApplicationPeer>();
}
