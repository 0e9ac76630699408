#include "framework/win32/ShellProperties.h"

#include "shell/WinShell.h"
#include "system/Worker.h"

#include <ole2.h>
#include <shlobj.h>

#include <utility>

namespace framework::win32 {
namespace {

using shell::win::ComRef;

std::function<void(const shell::ItemIdList &)> &testHook()
{
    static std::function<void(const shell::ItemIdList &)> hook;
    return hook;
}

void invokeProperties(const shell::ItemIdList &item)
{
    ComRef<IShellFolder> folder;
    PCUITEMID_CHILD child = nullptr;
    if (item.isDesktop()) {
        folder = shell::win::desktopFolder();
        child = item.raw();
    } else {
        folder = shell::win::bindToParent(item, child);
    }
    ComRef<IContextMenu> menu;
    if (!folder
        || FAILED(folder->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr,
                                        reinterpret_cast<void **>(menu.put())))
        || !menu)
        return;
    // Some handlers name their verbs only once the menu has been asked for its commands.
    const HMENU scratch = CreatePopupMenu();
    menu->QueryContextMenu(scratch, 0, 1, 0x7FFF, CMF_NORMAL);
    CMINVOKECOMMANDINFOEX invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.fMask = CMIC_MASK_UNICODE;
    invoke.lpVerb = "properties";
    invoke.lpVerbW = L"properties";
    invoke.nShow = SW_SHOWNORMAL;
    menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO *>(&invoke));
    DestroyMenu(scratch);
}

BOOL CALLBACK findVisible(HWND window, LPARAM found)
{
    if (!IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<bool *>(found) = true;
    return FALSE;
}

bool ownsVisibleWindow()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), findVisible, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

void showShellProperties(const shell::ItemIdList &item)
{
    if (const auto &hook = testHook()) {
        hook(item);
        return;
    }
    // A sheet's windows belong to the thread that made them and live as long as the user keeps
    // the sheet open: a worker of its own, not a queue's, where it would hold up what comes next.
    sys::startWorker([item] {
        // Property sheets want OLE on their thread (drag and drop, the clipboard).
        const bool ole = SUCCEEDED(OleInitialize(nullptr));
        invokeProperties(item);
        MSG message;
        while (ownsVisibleWindow() && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageW(GetActiveWindow(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (ole)
            OleUninitialize();
    });
}

void setShellPropertiesHook(std::function<void(const shell::ItemIdList &)> hook)
{
    testHook() = std::move(hook);
}

} // namespace framework::win32
