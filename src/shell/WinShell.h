// What the Windows side of the shell layer shares: holding the shell's COM objects, reaching a
// folder object from an identifier list, names and paths as UTF-8. Included by _win32 files only.
#pragma once

#include "shell/ItemIdList.h"
#include "system/WinTypes.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace shell::win {

// Holds one reference to a COM object and releases it when it goes.
template <typename T>
class ComRef
{
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;
    ComRef(ComRef &&other) noexcept
        : object_(std::exchange(other.object_, nullptr))
    {
    }
    ComRef &operator=(ComRef &&other) noexcept
    {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T *get() const { return object_; }
    T *operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // For calls that hand out a new reference: drops the old one first.
    T **put()
    {
        reset();
        return &object_;
    }

    void reset()
    {
        if (object_) {
            object_->Release();
            object_ = nullptr;
        }
    }

private:
    T *object_ = nullptr;
};

// The desktop folder, the root every identifier list starts from. Empty when the calling
// thread cannot use COM.
ComRef<IShellFolder> desktopFolder();

// The folder object of a folder item; the desktop's for the empty list. Empty when the item is
// no folder or cannot be reached; result (if given) gets the shell's answer.
ComRef<IShellFolder> bindToFolder(const ItemIdList &folder, HRESULT *result = nullptr);

// The folder object of the item's parent, and the item's last step in it (pointing into item,
// so valid while item lives). Empty for the desktop, which has no parent.
ComRef<IShellFolder> bindToParent(const ItemIdList &item, PCUITEMID_CHILD &last);

// Those of the wanted attributes the child has; 0 when the folder does not say.
SFGAOF attributesOf(IShellFolder *folder, PCUITEMID_CHILD child, SFGAOF wanted);

// One of the child's display names (flags as for GetDisplayNameOf); false when there is none.
bool displayName(IShellFolder *folder, PCUITEMID_CHILD child, SHGDNF flags, std::wstring &out);

std::string toUtf8(std::wstring_view text);
void appendUtf8(std::wstring_view text, std::string &out);
std::wstring toWide(std::string_view utf8);

// The file-system path of an absolute list: a drive or UNC path, without a trailing separator
// except for a drive root ("C:\"). nullopt for virtual items, whatever text the system gives
// for them (Wine answers "::{GUID}" for some).
std::optional<std::wstring> fileSystemPathOf(LPCITEMIDLIST id);

// Removes trailing separators, but keeps the one of a drive root ("C:\").
void trimTrailingSeparators(std::wstring &path);

// The system's own text for a failure (an HRESULT, or a Win32 error code as HRESULT_FROM_WIN32),
// in the user's language, else its number. Where the text names an item ("%1 is not a valid
// Win32 application"), item takes its place; without one, "the item" does.
std::string errorText(HRESULT result, std::string_view item = {});

// The Win32 error that a ShellExecute answer (the SE_ERR_* number in hInstApp, 1 to 32)
// stands for; ERROR_SUCCESS for an answer above 32, ERROR_GEN_FAILURE for an unknown one.
DWORD errorOfShellExecuteAnswer(std::uintptr_t answer);

} // namespace shell::win
