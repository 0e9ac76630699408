#include "shell/DefaultApplication.h"

#include "shell/IdListPtr.h"
#include "shell/Namespace.h"
#include "shell/WinShell.h"
#include "system/ComApartment.h"

#include <shellapi.h>

namespace shell {

std::string openWithDefaultApplication(const ItemIdList &item)
{
    if (!sys::ensureComApartment())
        return win::errorText(CO_E_NOTINITIALIZED, Namespace::displayName(item));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The identifier list, not a path, so virtual items open too. No error box: the caller
    // shows the text. NOASYNC: the caller may be a worker thread that ends right after.
    info.fMask = SEE_MASK_IDLIST | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpIDList = const_cast<ITEMIDLIST *>(item.raw());
    info.lpVerb = nullptr; // the item's default verb
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return {};
    // The shell's own answer says more than the thread's last error: Wine leaves that at
    // ERROR_BAD_FORMAT where no program is registered for the type, and says SE_ERR_NOASSOC here.
    DWORD error = GetLastError();
    const auto answer = reinterpret_cast<std::uintptr_t>(info.hInstApp);
    if (answer > 0 && answer <= 32)
        error = win::errorOfShellExecuteAnswer(answer);
    if (error == ERROR_SUCCESS)
        error = ERROR_GEN_FAILURE;
    return win::errorText(HRESULT_FROM_WIN32(error), Namespace::displayName(item));
}

std::string openWithDefaultApplication(const std::string &path)
{
    // A UTF-8 path from the shell layer, not the path box's code page: parsed here directly.
    const win::ComRef<IShellFolder> desktop = win::desktopFolder();
    std::wstring text = win::toWide(path);
    LPITEMIDLIST parsed = nullptr;
    const HRESULT result = desktop ? desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &parsed, nullptr)
                                   : E_UNEXPECTED;
    const IdListPtr owned(parsed);
    if (FAILED(result) || !parsed)
        return win::errorText(FAILED(result) ? result : E_FAIL, path);
    return openWithDefaultApplication(ItemIdList::fromRaw(parsed));
}

} // namespace shell
