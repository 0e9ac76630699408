#include "framework/win32/CommandMenu.h"

#include "framework/PaneCommands.h"
#include "framework/Peers.h"
#include "framework/TControl.h"

#include <utility>

namespace framework::win32 {
namespace {

CommandMenuChooser &testChooser()
{
    static CommandMenuChooser chooser;
    return chooser;
}

// The commands of the menu that is up; submenus the shell fills late ask them.
shell::ItemCommands *shownCommands = nullptr;

class ShownMenu
{
public:
    explicit ShownMenu(shell::ItemCommands *commands)
        : before_(std::exchange(shownCommands, commands))
    {
    }
    ~ShownMenu() { shownCommands = before_; }
    ShownMenu(const ShownMenu &) = delete;
    ShownMenu &operator=(const ShownMenu &) = delete;

private:
    shell::ItemCommands *before_;
};

// A user looks at the menu before choosing: the chooser does once the disk has answered, or
// has taken too long to. No messages are handled meanwhile (input may wait in the queue).
void settle(PaneMenu &menu)
{
    const ULONGLONG until = GetTickCount64() + 5000;
    while (!menu.takeReadyAnswer() && menu.waitingForDisk() && GetTickCount64() < until)
        Sleep(1);
}

// The menu is shown from inside a press's handling, where the application's posted tasks wait
// (ApplicationPeer): the disk's answer is fetched by a timer of the menu's own loop instead.
constexpr UINT_PTR kAnswerTimer = 0x5646;
PaneMenu *waitingMenu = nullptr;

void CALLBACK fetchAnswer(HWND owner, UINT, UINT_PTR timer, DWORD)
{
    if (!waitingMenu || !waitingMenu->waitingForDisk()) {
        KillTimer(owner, timer);
        return;
    }
    if (waitingMenu->takeReadyAnswer()) {
        KillTimer(owner, timer);
        // The shown menu draws its entries' new states.
        if (const HWND popup = FindWindowW(L"#32768", nullptr))
            InvalidateRect(popup, nullptr, TRUE);
    }
}

} // namespace

bool handleCommandMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    std::intptr_t answer = 0;
    if (!shownCommands || !shownCommands->handleMenuMessage(message, wParam, lParam, answer))
        return false;
    result = answer;
    return true;
}

void setCommandMenuChooser(CommandMenuChooser chooser)
{
    testChooser() = std::move(chooser);
}

} // namespace framework::win32

namespace framework::backend {

unsigned showCommandMenu(TWinControl &pane, PaneMenu &menu, TPoint screenAt)
{
    shell::ItemCommands *commands = menu.commands();
    const auto nativeMenu = reinterpret_cast<HMENU>(commands ? commands->nativeMenu() : 0);
    const auto owner = reinterpret_cast<HWND>(pane.Handle());
    if (!nativeMenu || !owner)
        return 0;
    const POINT at{screenAt.X, screenAt.Y};
    const framework::win32::ShownMenu shown(commands);
    if (const framework::win32::CommandMenuChooser &chooser = framework::win32::testChooser()) {
        framework::win32::settle(menu);
        return chooser(framework::win32::CommandMenuChoice{nativeMenu, owner, at, menu.entries()});
    }
    // A menu of a window that is not in the foreground would not close on a click elsewhere.
    SetForegroundWindow(owner);
    // The disk's answer enables the native menu's entries itself (ItemCommands::takeAnswers).
    PaneMenu *const before = std::exchange(framework::win32::waitingMenu, &menu);
    if (menu.waitingForDisk())
        SetTimer(owner, framework::win32::kAnswerTimer, 15, framework::win32::fetchAnswer);
    const auto chosen =
        static_cast<unsigned>(TrackPopupMenuEx(nativeMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr));
    KillTimer(owner, framework::win32::kAnswerTimer);
    framework::win32::waitingMenu = before;
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

DesktopCommands *desktopCommands()
{
    return nullptr; // the shell's commands do it all
}

} // namespace framework::backend
