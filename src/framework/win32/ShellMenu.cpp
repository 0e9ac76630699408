#include "framework/win32/ShellMenu.h"

#include "shell/ClipboardFiles.h"
#include "shell/Namespace.h"
#include "shell/WinShell.h"
#include "system/ComApartment.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <optional>
#include <utility>

namespace framework::win32 {
namespace {

using shell::win::ComRef;

// The identifiers the shell may give its commands; 0 stays free for "none chosen". Our own
// rename command follows them.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;
constexpr UINT kOwnRename = kLastCommand + 1;

ShellMenuChooser &testChooser()
{
    static ShellMenuChooser chooser;
    return chooser;
}

// The menu that is up: submenus the shell fills late ask it through their owner's messages.
IContextMenu2 *shownMenu2 = nullptr;
IContextMenu3 *shownMenu3 = nullptr;

class ShownMenu
{
public:
    ShownMenu(IContextMenu2 *menu2, IContextMenu3 *menu3)
        : before2_(std::exchange(shownMenu2, menu2))
        , before3_(std::exchange(shownMenu3, menu3))
    {
    }
    ~ShownMenu()
    {
        shownMenu2 = before2_;
        shownMenu3 = before3_;
    }
    ShownMenu(const ShownMenu &) = delete;
    ShownMenu &operator=(const ShownMenu &) = delete;

private:
    IContextMenu2 *before2_;
    IContextMenu3 *before3_;
};

std::wstring verbOf(IContextMenu *menu, UINT offset)
{
    wchar_t wide[256] = {};
    if (SUCCEEDED(menu->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(wide), 256)) && wide[0])
        return wide;
    // Old handlers name their verbs in the system's code page only.
    char narrow[256] = {};
    if (FAILED(menu->GetCommandString(offset, GCS_VERBA, nullptr, narrow, 256)) || !narrow[0])
        return {};
    wchar_t converted[256] = {};
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, converted, 256);
    return converted;
}

std::wstring verbOfCommand(IContextMenu *menu, UINT id)
{
    if (id == kOwnRename)
        return L"rename";
    return id >= kFirstCommand && id <= kLastCommand ? verbOf(menu, id - kFirstCommand) : std::wstring();
}

bool isVerb(const std::wstring &verb, const wchar_t *wanted)
{
    return CompareStringOrdinal(verb.c_str(), -1, wanted, -1, TRUE) == CSTR_EQUAL;
}

void collectCommands(HMENU menu, IContextMenu *context, std::vector<ShellMenuCommand> &out)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if (item.hSubMenu) {
            collectCommands(item.hSubMenu, context, out);
            continue;
        }
        if ((item.fType & MFT_SEPARATOR) || item.wID < kFirstCommand || item.wID > kOwnRename)
            continue;
        out.push_back({item.wID, verbOfCommand(context, item.wID), text});
    }
}

bool isKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// Wine's menus carry no rename command (Windows' do, asked with CMF_CANRENAME): where the
// shell's menu has none and the item may take a new name, ours goes in after "delete" (or
// before "properties", or last), where Windows puts it.
void addRenameWhereMissing(HMENU menu, IContextMenu *context, IShellFolder *folder, PCUITEMID_CHILD child)
{
    if (!(shell::win::attributesOf(folder, child, SFGAO_CANRENAME) & SFGAO_CANRENAME))
        return;
    const int count = GetMenuItemCount(menu);
    int place = count;
    for (int i = 0; i < count; ++i) {
        const std::wstring verb = verbOfCommand(context, GetMenuItemID(menu, i));
        if (isVerb(verb, L"rename"))
            return;
        if (isVerb(verb, L"delete"))
            place = i + 1;
        else if (isVerb(verb, L"properties") && place == count)
            place = i;
    }
    InsertMenuW(menu, static_cast<UINT>(place), MF_BYPOSITION | MF_STRING, kOwnRename, L"Rena&me");
}

} // namespace

namespace {

// The shell's menu for items (children of one folder), with their folder and the children's
// identifiers within it; a null menu when the shell offers none.
struct ItemsMenu {
    ComRef<IShellFolder> folder;
    std::vector<PCUITEMID_CHILD> children;
    ComRef<IContextMenu> context;
};

ItemsMenu itemsMenu(HWND owner, const std::vector<shell::ItemIdList> &items)
{
    ItemsMenu made;
    if (items.empty() || !sys::ensureComApartment())
        return made;
    if (items.front().isDesktop()) {
        // The desktop has no folder above it: its own folder speaks for it.
        made.folder = shell::win::desktopFolder();
        made.children.push_back(items.front().raw());
    } else {
        PCUITEMID_CHILD last = nullptr;
        made.folder = shell::win::bindToParent(items.front(), last);
        for (const shell::ItemIdList &item : items)
            made.children.push_back(ILFindLastID(item.raw()));
    }
    if (made.folder
        && FAILED(made.folder->GetUIObjectOf(owner, static_cast<UINT>(made.children.size()), made.children.data(),
                                             IID_IContextMenu, nullptr, reinterpret_cast<void **>(made.context.put()))))
        made.context = {};
    return made;
}

// The commands of the shell's menu; Shift held while it is called up adds the extended ones.
UINT queryFlags(bool fromMenu)
{
    UINT flags = CMF_NORMAL | CMF_EXPLORE | CMF_CANRENAME;
    if (fromMenu && isKeyDown(VK_SHIFT))
        flags |= CMF_EXTENDEDVERBS;
    return flags;
}

// Carries out the command at offset of a menu the shell has filled. From the menu, Ctrl and
// Shift held change what the command does (Shift+Delete deletes for good); a key's command
// takes none of them: they are part of its key (Ctrl+C).
bool invokeAt(IContextMenu *context, HWND owner, UINT offset, POINT screenAt, bool fromMenu)
{
    CMINVOKECOMMANDINFOEX invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.fMask = CMIC_MASK_UNICODE | (fromMenu ? CMIC_MASK_PTINVOKE : 0);
    if (fromMenu && isKeyDown(VK_CONTROL))
        invoke.fMask |= CMIC_MASK_CONTROL_DOWN;
    if (fromMenu && isKeyDown(VK_SHIFT))
        invoke.fMask |= CMIC_MASK_SHIFT_DOWN;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(offset);
    invoke.lpVerbW = MAKEINTRESOURCEW(offset);
    invoke.nShow = SW_SHOWNORMAL;
    invoke.ptInvoke = screenAt;
    return SUCCEEDED(context->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO *>(&invoke)));
}

// Carries out the command of verb in a menu, as the menu's own: the shell fills the menu, and
// the command it offers under that verb runs. False when the menu offers none.
bool invokeVerbOf(IContextMenu *context, HWND owner, const wchar_t *verb)
{
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return false;
    bool ran = false;
    if (SUCCEEDED(context->QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, queryFlags(false)))) {
        std::vector<ShellMenuCommand> commands;
        collectCommands(menu, context, commands);
        for (const ShellMenuCommand &command : commands) {
            if (command.id != kOwnRename && isVerb(command.verb, verb)) {
                ran = invokeAt(context, owner, command.id - kFirstCommand, POINT{}, false);
                break;
            }
        }
    }
    DestroyMenu(menu);
    return ran;
}

// The items' files on the clipboard, marked as cut or copied. Wine's own "cut" command marks
// nothing, so a paste could not tell a cut from a copy: the pane puts them there itself.
bool putOnClipboard(const std::vector<shell::ItemIdList> &items, bool cut)
{
    std::vector<std::string> paths;
    for (const shell::ItemIdList &item : items) {
        std::optional<std::string> path = shell::Namespace::fileSystemPath(item);
        if (!path || item.isDesktop())
            return false; // a virtual item: nothing to copy
        paths.push_back(std::move(*path));
    }
    return !paths.empty() && shell::putClipboardFiles(paths, cut);
}

} // namespace

bool ShellMenu::popup(HWND owner, const std::vector<shell::ItemIdList> &items, POINT screenAt, const ShellMenuHost &host)
{
    ItemsMenu made = itemsMenu(owner, items);
    if (!made.context)
        return false;
    IContextMenu *const context = made.context.get();

    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return false;
    if (FAILED(context->QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, queryFlags(true)))) {
        DestroyMenu(menu);
        return false;
    }
    if (made.children.size() == 1 && !items.front().isDesktop() && host.startRename)
        addRenameWhereMissing(menu, context, made.folder.get(), made.children.front());

    ComRef<IContextMenu2> context2;
    ComRef<IContextMenu3> context3;
    context->QueryInterface(IID_IContextMenu2, reinterpret_cast<void **>(context2.put()));
    context->QueryInterface(IID_IContextMenu3, reinterpret_cast<void **>(context3.put()));
    UINT chosen = 0;
    {
        const ShownMenu shown(context2.get(), context3.get());
        if (const ShellMenuChooser &chooser = testChooser()) {
            ShellMenuChoice choice{menu, owner, screenAt, {}};
            collectCommands(menu, context, choice.commands);
            chosen = chooser(choice);
        } else {
            // A menu of a window that is not in the foreground would not close on a click elsewhere.
            SetForegroundWindow(owner);
            chosen = static_cast<UINT>(
                TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenAt.x, screenAt.y, owner, nullptr));
            PostMessageW(owner, WM_NULL, 0, 0);
        }
    }
    DestroyMenu(menu);
    if (chosen < kFirstCommand || chosen > kOwnRename)
        return true;
    if (isVerb(verbOfCommand(context, chosen), L"rename")) {
        if (host.startRename)
            host.startRename();
        return true;
    }
    if (invokeAt(context, owner, chosen - kFirstCommand, screenAt, true) && host.refresh)
        host.refresh();
    return true;
}

bool ShellMenu::invokeVerb(HWND owner, const std::vector<shell::ItemIdList> &items, const wchar_t *verb,
                           const ShellMenuHost &host)
{
    ItemsMenu made = itemsMenu(owner, items);
    if (!made.context || !invokeVerbOf(made.context.get(), owner, verb))
        return false;
    if (host.refresh)
        host.refresh();
    return true;
}

bool ShellMenu::runCommand(HWND owner, TItemCommand command, const std::vector<shell::ItemIdList> &items,
                           const ShellMenuHost &host)
{
    ShellMenuHost refreshing;
    refreshing.refresh = host.refresh;
    switch (command) {
    case TItemCommand::Copy:
    case TItemCommand::Cut:
        return putOnClipboard(items, command == TItemCommand::Cut);
    case TItemCommand::MoveToTrash:
        return invokeVerb(owner, items, L"delete", refreshing);
    case TItemCommand::Paste:
        return false; // the pane's own (ClipboardPaste)
    }
    return false;
}

bool ShellMenu::handleMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    switch (message) {
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR:
        break;
    default:
        return false;
    }
    if (shownMenu3) {
        LRESULT answer = 0;
        if (shownMenu3->HandleMenuMsg2(message, wParam, lParam, &answer) == S_OK) {
            result = answer;
            return true;
        }
        return false;
    }
    if (shownMenu2 && message != WM_MENUCHAR && shownMenu2->HandleMenuMsg(message, wParam, lParam) == S_OK) {
        result = message == WM_INITMENUPOPUP ? 0 : TRUE;
        return true;
    }
    return false;
}

void ShellMenu::setChooser(ShellMenuChooser chooser)
{
    testChooser() = std::move(chooser);
}

} // namespace framework::win32
