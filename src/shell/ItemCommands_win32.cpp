/*
 * Wraps the context menu that the Windows shell builds for the items. make() binds to their parent
 * folder, lets the shell fill a popup menu, adds a rename command where there is none and copies
 * the result into plain entries with roles. run() turns an id back into the shell's offset and
 * invokes it, while cut and copy by role go straight to the clipboard. Menu messages are passed on
 * to the shell's handler so that it can fill and draw its submenus. make() must succeed before the
 * other methods are of use.
 */
#include "shell/ItemCommands.h"

#include "shell/ClipboardFiles.h"
#include "shell/Namespace.h"
#include "shell/WinShell.h"
#include "system/ComApartment.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <optional>
#include <utility>

namespace shell {
namespace {

using win::ComRef;

// The identifiers the shell may give its commands; 0 stays free for "none chosen". Our own
// rename command follows them.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;
// This is 0x8000, one past the range handed to QueryContextMenu, so it cannot clash with an id the
// shell gives out.
constexpr UINT kOwnRename = kLastCommand + 1;

// Takes a zero-based offset, not a menu id. The buffers start zeroed and the first character is
// checked, so a handler that reports success but writes nothing counts as having no verb.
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

// Translates a menu id to a verb: id 5 asks the shell about offset 4. Ids outside the range, such
// as the -1 that GetMenuItemID gives for a submenu, yield an empty verb and never reach the
// handler.
std::wstring verbOfCommand(IContextMenu *menu, UINT id)
{
    if (id == kOwnRename)
        return L"rename";
    return id >= kFirstCommand && id <= kLastCommand ? verbOf(menu, id - kFirstCommand) : std::wstring();
}

bool isVerb(const std::wstring &verb, const wchar_t *wanted)
{
    // TRUE makes the comparison ignore case, so "Delete" and "delete" are the same verb; being
    // ordinal, it does not vary with the user's language.
    return CompareStringOrdinal(verb.c_str(), -1, wanted, -1, TRUE) == CSTR_EQUAL;
}

// A verb that is not in the table, the empty one included, becomes Other; the command then stays
// in the menu but cannot be found by a specific role.
CommandRole roleOfVerb(const std::wstring &verb)
{
    static const struct {
        const wchar_t *verb;
        CommandRole role;
    } roles[] = {
        {L"open", CommandRole::Open},         {L"explore", CommandRole::Open},
        {L"cut", CommandRole::Cut},           {L"copy", CommandRole::Copy},
        {L"paste", CommandRole::Paste},       {L"delete", CommandRole::MoveToTrash},
        {L"rename", CommandRole::Rename},     {L"newfolder", CommandRole::NewFolder},
        {L"properties", CommandRole::Properties},
    };
    for (const auto &known : roles) {
        if (isVerb(verb, known.verb))
            return known.role;
    }
    return CommandRole::Other;
}

// The menu's commands as entries, submenus' commands after their parent's place.
void collectEntries(HMENU menu, IContextMenu *context, std::vector<ItemCommandEntry> &out)
{
    // Gives -1 when the menu has no default, which matches no id accepted below. Each submenu is
    // asked for its own default.
    const UINT defaultId = GetMenuDefaultItem(menu, FALSE, 0);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
        item.dwTypeData = text;
        // The call overwrites cch, so the structure is built anew for every item. 255 leaves room
        // for the terminator in text.
        item.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        // Only the submenu's commands are listed; the parent item gets no entry of its own. A
        // submenu the shell fills late contributes just what it holds at this moment.
        if (item.hSubMenu) {
            collectEntries(item.hSubMenu, context, out);
            continue;
        }
        ItemCommandEntry entry;
        if (item.fType & MFT_SEPARATOR) {
            entry.separator = true;
            out.push_back(std::move(entry));
            continue;
        }
        // Keeps ids from 1 to 0x8000, so our own rename passes too.
        if (item.wID < kFirstCommand || item.wID > kOwnRename)
            continue;
        entry.id = item.wID;
        entry.text = win::toUtf8(text);
        const std::wstring verb = verbOfCommand(context, item.wID);
        entry.verb = win::toUtf8(verb);
        entry.role = roleOfVerb(verb);
        entry.enabled = !(item.fState & (MFS_DISABLED | MFS_GRAYED));
        entry.isDefault = item.wID == defaultId;
        out.push_back(std::move(entry));
    }
}

// Wine's menus carry no rename command (Windows' do, asked with CMF_CANRENAME): where the
// shell's menu has none, ours goes in after "delete" (or before "properties", or last), where
// Windows puts it. Disabled: whether the item may take a new name is the disk's to say.
bool addRenameWhereMissing(HMENU menu, IContextMenu *context)
{
    const int count = GetMenuItemCount(menu);
    // count stands for "no place found yet" and also means the end. With five items and "delete"
    // at 2, place becomes 3, and "properties" at 4 no longer moves it. If "properties" comes
    // first, a later "delete" still overrides it.
    int place = count;
    for (int i = 0; i < count; ++i) {
        const std::wstring verb = verbOfCommand(context, GetMenuItemID(menu, i));
        if (isVerb(verb, L"rename"))
            return false;
        if (isVerb(verb, L"delete"))
            place = i + 1;
        else if (isVerb(verb, L"properties") && place == count)
            place = i;
    }
    // Returns true only if our command really went in; askRename_ rests on this, so a failed
    // insert raises no disk question.
    return InsertMenuW(menu, static_cast<UINT>(place), MF_BYPOSITION | MF_STRING | MF_GRAYED, kOwnRename,
                       L"Rena&me")
        != FALSE;
}

// The commands of the shell's menu; Shift held while it is called up adds the extended ones.
UINT queryFlags(bool extended)
{
    UINT flags = CMF_NORMAL | CMF_EXPLORE | CMF_CANRENAME;
    if (extended)
        flags |= CMF_EXTENDEDVERBS;
    return flags;
}

bool isKeyDown(int key)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    return GetKeyState(key) < 0;
}

// Carries out the command at offset of a menu the shell has filled. From the menu, Ctrl and
// Shift held change what the command does (Shift+Delete deletes for good); a key's command
// takes none of them: they are part of its key (Ctrl+C).
bool invokeAt(IContextMenu *context, HWND owner, UINT offset, POINT screenAt, bool fromMenu)
{
    CMINVOKECOMMANDINFOEX invoke{};
    invoke.cbSize = sizeof invoke;
    // The flag marks ptInvoke as valid. A command started by key passes 0, 0 as its point, and
    // without the flag that is not taken for a real position.
    invoke.fMask = CMIC_MASK_UNICODE | (fromMenu ? CMIC_MASK_PTINVOKE : 0);
    if (fromMenu && isKeyDown(VK_CONTROL))
        invoke.fMask |= CMIC_MASK_CONTROL_DOWN;
    if (fromMenu && isKeyDown(VK_SHIFT))
        invoke.fMask |= CMIC_MASK_SHIFT_DOWN;
    invoke.hwnd = owner;
    // The command is named by its offset, packed into the pointer, and not by a verb string. Both
    // the narrow and the wide field get it, since CMIC_MASK_UNICODE makes handlers look at the
    // wide one.
    invoke.lpVerb = MAKEINTRESOURCEA(offset);
    invoke.lpVerbW = MAKEINTRESOURCEW(offset);
    invoke.nShow = SW_SHOWNORMAL;
    invoke.ptInvoke = screenAt;
    // The extended structure begins with the same fields as the basic one; cbSize tells the
    // handler which of the two it has been given.
    return SUCCEEDED(context->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO *>(&invoke)));
}

// The items' files on the clipboard, marked as cut or copied.
bool putOnClipboard(const std::vector<ItemIdList> &items, bool cut)
{
    std::vector<std::string> paths;
    for (const ItemIdList &item : items) {
        std::optional<std::string> path = Namespace::fileSystemPath(item);
        // All or nothing: one item without a path ends the call before the clipboard is touched,
        // so a partial selection is never put there.
        if (!path || item.isDesktop())
            return false; // a virtual item: nothing to copy
        paths.push_back(std::move(*path));
    }
    return !paths.empty() && putClipboardFiles(paths, cut);
}

// The menu that is up: submenus the shell fills late ask it through their owner's messages.
class ShellCommands final : public ItemCommands
{
public:
    ShellCommands(const std::vector<ItemIdList> &items, HWND owner)
        : owner_(owner)
    {
        items_ = items;
    }
    ~ShellCommands() override
    {
        // make() can fail after the menu was created, so the menu is released here and not in each
        // failing branch.
        if (menu_)
            DestroyMenu(menu_);
    }

    bool make(bool extended)
    {
        if (items_.empty() || !sys::ensureComApartment())
            return false;
        // These pointers lead into the bytes held by items_, which must not change while the shell
        // call uses them.
        std::vector<PCUITEMID_CHILD> children;
        if (items_.front().isDesktop()) {
            // The desktop has no folder above it: its own folder speaks for it.
            folder_ = win::desktopFolder();
            children.push_back(items_.front().raw());
        } else {
            PCUITEMID_CHILD last = nullptr;
            // Only the first item's parent is bound, and every child is handed to that folder. All
            // items must therefore lie in the same folder.
            folder_ = win::bindToParent(items_.front(), last);
            for (const ItemIdList &item : items_)
                children.push_back(ILFindLastID(item.raw()));
        }
        if (!folder_
            || FAILED(folder_->GetUIObjectOf(owner_, static_cast<UINT>(children.size()), children.data(),
                                             IID_IContextMenu, nullptr, reinterpret_cast<void **>(context_.put()))))
            return false;
        menu_ = CreatePopupMenu();
        if (!menu_ || FAILED(context_->QueryContextMenu(menu_, 0, kFirstCommand, kLastCommand, queryFlags(extended))))
            return false;
        // Rename takes exactly one item, and the desktop itself gets no added command.
        if (items_.size() == 1 && !items_.front().isDesktop())
            askRename_ = addRenameWhereMissing(menu_, context_.get());
        // Both interfaces are optional, so the results are not checked; handleMenuMessage() tests
        // which one is there.
        context_->QueryInterface(IID_IContextMenu2, reinterpret_cast<void **>(context2_.put()));
        context_->QueryInterface(IID_IContextMenu3, reinterpret_cast<void **>(context3_.put()));
        // Must follow addRenameWhereMissing(), or our rename would be in the native menu but not
        // among the entries.
        collectEntries(menu_, context_.get(), entries_);
        return true;
    }

    std::function<ItemCommandAnswers()> diskQuestion() const override
    {
        if (!askRename_)
            return {};
        // Holds a copy of the item and binds to its folder afresh, using none of this object's COM
        // pointers, which belong to the apartment that made them. For the same reason it makes
        // sure of an apartment on whichever thread calls it.
        return [item = items_.front()] {
            ItemCommandAnswers answers;
            if (!sys::ensureComApartment())
                return answers;
            PCUITEMID_CHILD last = nullptr;
            const ComRef<IShellFolder> folder = win::bindToParent(item, last);
            // The mask is applied again because a folder may report attributes beyond those asked
            // for.
            if (folder && (win::attributesOf(folder.get(), last, SFGAO_CANRENAME) & SFGAO_CANRENAME))
                answers.enabled.push_back(kOwnRename);
            return answers;
        };
    }

    void takeAnswers(const ItemCommandAnswers &answers) override
    {
        // The base class takes the answers first, then the native menu is brought into line, so
        // that it no longer shows the command greyed.
        ItemCommands::takeAnswers(answers);
        for (const unsigned id : answers.enabled)
            EnableMenuItem(menu_, id, MF_BYCOMMAND | MF_ENABLED);
    }

    std::uintptr_t nativeMenu() const override { return reinterpret_cast<std::uintptr_t>(menu_); }

    // Returns true only when the shell's handler took the message; result is left alone otherwise,
    // and the caller should go on with its own handling.
    bool handleMenuMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                           std::intptr_t &result) override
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
        // The newer interface is preferred and its refusal is final: the older one is not tried
        // after it.
        if (context3_) {
            LRESULT answer = 0;
            if (context3_->HandleMenuMsg2(message, wParam, lParam, &answer) == S_OK) {
                result = answer;
                return true;
            }
            return false;
        }
        // HandleMenuMsg cannot return a value for WM_MENUCHAR, so that message needs
        // IContextMenu3.
        if (context2_ && message != WM_MENUCHAR && context2_->HandleMenuMsg(message, wParam, lParam) == S_OK) {
            // The older call gives no result, so the usual one is supplied: 0 for
            // WM_INITMENUPOPUP, TRUE for drawing and measuring.
            result = message == WM_INITMENUPOPUP ? 0 : TRUE;
            return true;
        }
        return false;
    }

    CommandOutcome run(unsigned id, bool fromMenu, int screenX, int screenY) override
    {
        if (id < kFirstCommand || id > kLastCommand || !context_)
            return {}; // our rename is the pane's
        // The shell's own rename is turned away as well, so both kinds of rename return an empty
        // outcome and are left to the caller.
        if (isVerb(verbOfCommand(context_.get(), id), L"rename"))
            return {};
        CommandOutcome outcome;
        outcome.ran = invokeAt(context_.get(), owner_, id - kFirstCommand, POINT{screenX, screenY}, fromMenu);
        return outcome;
    }

    CommandOutcome runRole(CommandRole role) override
    {
        CommandOutcome outcome;
        // Handled before the entries are searched, so cut and copy work by role even if the
        // shell's menu has no such entry.
        if (role == CommandRole::Cut || role == CommandRole::Copy) {
            outcome.ran = putOnClipboard(items_, role == CommandRole::Cut);
            return outcome;
        }
        const ItemCommandEntry *found = entryOf(role);
        return found && found->id != kOwnRename ? run(found->id, false, 0, 0) : outcome;
    }

    bool applies(CommandRole role) const override
    {
        // Says yes without looking at the items; whether they can go on the clipboard comes out in
        // runRole(), through ran.
        if (role == CommandRole::Cut || role == CommandRole::Copy)
            return true; // putOnClipboard tells
        return ItemCommands::applies(role);
    }

private:
    HWND owner_;
    ComRef<IShellFolder> folder_;
    ComRef<IContextMenu> context_;
    ComRef<IContextMenu2> context2_;
    ComRef<IContextMenu3> context3_;
    // Owned by this object; nativeMenu() only lends it, so the handle is dead once this object is
    // gone.
    HMENU menu_ = nullptr;
    // True only when our own rename was inserted and still needs the disk's answer.
    bool askRename_ = false;
};

} // namespace

std::unique_ptr<ItemCommands> ItemCommands::forItems(const std::vector<ItemIdList> &items,
                                                     const ItemCommandFacts &facts, std::uintptr_t owner)
{
    auto commands = std::make_unique<ShellCommands>(items, reinterpret_cast<HWND>(owner));
    // A null result covers an empty selection as well as any failing shell call; the half-built
    // object cleans up after itself.
    if (!commands->make(facts.extended))
        return nullptr;
    return commands;
}

} // namespace shell
