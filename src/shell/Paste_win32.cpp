// Pasting on Windows: the shell's IFileOperation copies or moves each item under the first free
// variant of its name (FileNames.h), with the shell's own rename-on-collision behind it should
// the name be taken in the meantime, and a veto on any step that would overwrite.
// Where the system's IFileOperation does not work (Wine 8), copies go through SHFileOperationW
// and moves through MoveFileExW: Wine's SHFileOperationW replaces a taken name on FO_MOVE
// without asking, while MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces.
#include "shell/Paste.h"

#include "shell/DialogRefusal.h"
#include "shell/FileNames.h"
#include "shell/ShellFileOperation.h"

#include <shellapi.h>

namespace shell {
namespace {

using win::ComRef;

// Upper bound for the name number n, so a target in which every candidate is taken ends in an
// error message instead of an endless search.
constexpr int kMaxNameTries = 10000;

// One source that passed all checks in pastePaths. Sources that fail a check, or need no work,
// never become one, so the paste functions can rely on path naming an item that was there and on
// name being non-empty.
struct Planned {
    std::string shown;   // the source as the caller gave it, for messages
    std::wstring path;   // full path of the source
    std::wstring name;   // its name
    bool isFolder = false;
};

// Makes the path absolute and resolves "." and ".." in it, so that the textual comparisons and the
// cuts at the last backslash below work on one uniform shape.
std::wstring fullPath(const std::wstring &path)
{
    // With a zero-sized buffer the call returns the size needed, including the terminating null;
    // zero means failure, and the path is then used as given.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    // On success this count leaves out the terminating null, so the resize drops the extra
    // character the buffer was given.
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(written);
    win::trimTrailingSeparators(full);
    return full;
}

// Compares the text only, ignoring case; the disk is not asked, so both sides should have gone
// through fullPath. The lengths are passed explicitly because a view into a longer string has no
// null at its end.
bool samePath(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

// Whether inner is outer or lies inside it.
bool isWithin(const std::wstring &inner, const std::wstring &outer)
{
    if (samePath(inner, outer))
        return true;
    // The separator must be part of the prefix, or a sibling with a longer name would match. For
    // outer "C:\a" the prefix is "C:\a\": "C:\a\b" starts with it, "C:\abc" does not. outer must
    // not be empty.
    std::wstring prefix = outer;
    if (prefix.back() != L'\\')
        prefix.push_back(L'\\');
    return inner.size() > prefix.size() && samePath(std::wstring_view(inner).substr(0, prefix.size()), prefix);
}

std::wstring folderOf(const std::wstring &path)
{
    // The cut keeps the last backslash and leaves it to the trimming to remove it, the same
    // trimming that fullPath applies, so the result can be compared with a path from there.
    std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    win::trimTrailingSeparators(folder);
    return folder;
}

std::wstring joined(const std::wstring &folder, const std::wstring &name)
{
    // A root such as "C:\" already ends in a separator and must not get a second one. folder must
    // not be empty.
    return folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

bool exists(const std::wstring &path)
{
    // A failed query counts as "not there", whatever the reason. The answer can also be outdated
    // by the time it is used, so the callers still handle a name that turns out to be taken.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The n-th candidate for the item's name in the target (copyName's rules, on UTF-8).
std::wstring candidateName(const Planned &item, int n)
{
    return win::toWide(copyName(win::toUtf8(item.name), item.isFolder, n));
}

// The first candidate no item in the target has yet; empty when all are taken.
std::wstring freeName(const Planned &item, const std::wstring &target, int &n)
{
    // n is the caller's counter and stays at the number of the name returned: if 0 and 1 are taken
    // and 2 is free, n is 2 afterwards. To get past a name that failed later, the caller has to
    // increment n first; otherwise the same one may come back.
    for (; n < kMaxNameTries; ++n) {
        std::wstring candidate = candidateName(item, n);
        if (!exists(joined(target, candidate)))
            return candidate;
    }
    return {};
}

std::string failure(std::string_view action, const std::string &shown, DWORD error)
{
    // errorText takes an HRESULT, so the plain Win32 code is wrapped first.
    return std::string(action) + " \"" + shown + "\": " + win::errorText(HRESULT_FROM_WIN32(error));
}

// Watches the steps: none may overwrite, and each top-level item's end is noted.
class PasteSink final : public win::ProgressSink
{
public:
    // Holds references only: target, errors and pasted must outlive the sink. errors is the
    // outcome's own list, so what is noted here is seen by the checks after PerformOperations.
    PasteSink(const std::wstring &target, std::vector<std::string> &errors, std::vector<std::wstring> &pasted)
        : target_(target)
        , errors_(errors)
        , pasted_(pasted)
    {
    }

    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD flags, IShellItem *, IShellItem *, LPCWSTR) override
    {
        return vetoOverwrite(flags);
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD flags, IShellItem *, IShellItem *, LPCWSTR) override
    {
        return vetoOverwrite(flags);
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem *item, IShellItem *folder, LPCWSTR, HRESULT result,
                                           IShellItem *created) override
    {
        note("Cannot copy", item, folder, result, created);
        // S_OK even when the step failed: the failure has been noted, and an error returned here
        // would be an objection to going on.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem *item, IShellItem *folder, LPCWSTR, HRESULT result,
                                           IShellItem *created) override
    {
        note("Cannot move", item, folder, result, created);
        return S_OK;
    }

private:
    HRESULT vetoOverwrite(DWORD flags)
    {
        // An error from a Pre call makes the shell give up this step and the operations still
        // pending, so nothing existing is replaced.
        return (flags & TSF_OVERWRITE_EXIST) ? E_ABORT : S_OK;
    }

    void note(const char *action, IShellItem *item, IShellItem *folder, HRESULT result, IShellItem *created)
    {
        // folder is where the step puts its item. When folder "a" is pasted into "D:\t", the step
        // for "a" has "D:\t" and is noted, while a file inside it has "D:\t\a" and is passed over;
        // pasted thus gets top-level items only.
        if (!samePath(win::pathOfItem(folder), target_))
            return; // a step inside a folder being copied
        // The path is read from the created item, not from the name asked for, because the shell
        // may have renamed it on a collision.
        if (SUCCEEDED(result) && created)
            pasted_.push_back(win::pathOfItem(created));
        else if (FAILED(result))
            errors_.push_back(std::string(action) + " \"" + win::toUtf8(win::pathOfItem(item)) + "\": "
                              + win::errorText(result));
    }

    const std::wstring &target_;
    std::vector<std::string> &errors_;
    std::vector<std::wstring> &pasted_;
};

// Works in two stages: the loop only queues one copy or move per item, and PerformOperations then
// carries them all out, calling the sink as it goes.
void pasteWithFileOperation(IFileOperation *operation, const std::vector<Planned> &items, const std::wstring &target,
                            PasteMode mode, PasteOutcome &outcome)
{
    ComRef<IShellItem> destination;
    HRESULT result = SHCreateItemFromParsingName(target.c_str(), nullptr, IID_IShellItem,
                                                 reinterpret_cast<void **>(destination.put()));
    if (FAILED(result)) {
        outcome.errors.push_back("Cannot paste into \"" + win::toUtf8(target) + "\": " + win::errorText(result));
        return;
    }
    std::vector<std::wstring> pasted;
    PasteSink sink(target, outcome.errors, pasted);
    // Queued items are not on disk yet, so freeName cannot see their names. Two sources with the
    // same name from different folders would otherwise be given the same new name.
    std::vector<std::wstring> takenNow; // names given to earlier items of this paste
    for (const Planned &item : items) {
        ComRef<IShellItem> source;
        result = SHCreateItemFromParsingName(item.path.c_str(), nullptr, IID_IShellItem,
                                             reinterpret_cast<void **>(source.put()));
        int n = 0;
        std::wstring name;
        for (;;) {
            // Each round continues from the current n. When the names run out, the empty result
            // matches nothing in takenNow, which ends the loop.
            name = freeName(item, target, n);
            bool clash = false;
            for (const std::wstring &taken : takenNow)
                clash = clash || samePath(taken, name);
            if (!clash)
                break;
            ++n;
        }
        // An error from creating the source item is kept; running out of names is reported only if
        // there was none.
        if (SUCCEEDED(result) && name.empty())
            result = HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        if (SUCCEEDED(result)) {
            result = mode == PasteMode::Copy ? operation->CopyItem(source.get(), destination.get(), name.c_str(), &sink)
                                             : operation->MoveItem(source.get(), destination.get(), name.c_str(), &sink);
        }
        // A source that cannot be queued is reported and the others go on. Its name is not
        // recorded, so a later item may still use it.
        if (FAILED(result))
            outcome.errors.push_back(std::string(mode == PasteMode::Copy ? "Cannot copy" : "Cannot move") + " \""
                                     + item.shown + "\": " + win::errorText(result));
        else
            takenNow.push_back(name);
    }
    // Files are touched only from here on. The sink fills pasted and outcome.errors during this
    // call.
    result = operation->PerformOperations();
    BOOL aborted = FALSE;
    operation->GetAnyOperationsAborted(&aborted);
    // The general messages are used only when no error is listed yet, so they do not repeat a more
    // specific one.
    if (FAILED(result) && outcome.errors.empty())
        outcome.errors.push_back("Cannot paste into \"" + win::toUtf8(target) + "\": " + win::errorText(result));
    else if (aborted && outcome.errors.empty())
        outcome.errors.push_back("Pasting into \"" + win::toUtf8(target) + "\" was cancelled");
    // Done after failures and aborts too, since items finished before the stop are in the target.
    for (const std::wstring &path : pasted)
        outcome.pastedPaths.push_back(win::toUtf8(path));
}

// SHFileOperationW FO_COPY to one new name. A question (a name taken since it was checked) is
// kept from appearing, which the shell reads as "no".
int copyWithShell(const std::wstring &from, const std::wstring &to, bool &aborted)
{
    // The shell expects a list of paths closed by an empty one, that is, two nulls at the end: one
    // is appended here, c_str() supplies the other.
    std::wstring source = from + L'\0';
    std::wstring destination = to + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_COPY;
    operation.pFrom = source.c_str();
    operation.pTo = destination.c_str();
    // FOF_MULTIDESTFILES makes pTo the name of the copy itself, not a folder to copy into.
    // FOF_NOCONFIRMATION is left out on purpose: it would answer "yes" to replacing an existing
    // item, whereas the question has to come up so that it can be refused.
    operation.fFlags = FOF_MULTIDESTFILES | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | FOF_ALLOWUNDO;
    win::DialogRefusal refusal;
    // The refusal must be in force for the whole call. Without it a question could reach the user,
    // so the copy is not even started and counts as aborted.
    if (!refusal.active()) {
        aborted = true;
        return ERROR_CANCELLED;
    }
    const int result = SHFileOperationW(&operation);
    aborted = operation.fAnyOperationsAborted;
    return result;
}

// The new name of the copy, or empty (with the reason in errors).
std::wstring copyUnderFreeName(const Planned &item, const std::wstring &target, std::vector<std::string> &errors)
{
    for (int n = 0; n < kMaxNameTries; ++n) {
        // Moves n on to the name returned, so the loop's own increment goes past it after a
        // "continue".
        const std::wstring name = freeName(item, target, n);
        if (name.empty())
            break;
        const std::wstring destination = joined(target, name);
        bool aborted = false;
        const int result = copyWithShell(item.path, destination, aborted);
        // A zero result alone is not taken as success: the operation must not have been aborted,
        // and the copy must be there.
        if (result == 0 && !aborted && exists(destination)) {
            SHChangeNotify(item.isFolder ? SHCNE_MKDIR : SHCNE_CREATE, SHCNF_PATHW, destination.c_str(), nullptr);
            return name;
        }
        // An abort with the destination present means a question about a taken name was refused.
        // An abort without it has another cause, which a further name would not cure, so it is
        // reported.
        if (aborted && exists(destination))
            continue; // taken meanwhile: the next name
        errors.push_back("Cannot copy \"" + item.shown + "\": "
                         + (aborted ? std::string("the copy was refused") : win::shFileOperationError(result)));
        return {};
    }
    errors.push_back("Cannot copy \"" + item.shown + "\": no free name in the target folder");
    return {};
}

// Returns the new name, or empty with the reason in errors. A name is returned even if the
// original could not be removed after a copy, because the item did arrive.
std::wstring moveUnderFreeName(const Planned &item, const std::wstring &target, std::vector<std::string> &errors)
{
    for (int n = 0; n < kMaxNameTries; ++n) {
        const std::wstring name = freeName(item, target, n);
        if (name.empty())
            break;
        const std::wstring destination = joined(target, name);
        // MOVEFILE_COPY_ALLOWED lets a single file go to another volume by copy and delete. It
        // does not do so for a folder, which fails with ERROR_NOT_SAME_DEVICE and is handled
        // below.
        if (MoveFileExW(item.path.c_str(), destination.c_str(), MOVEFILE_COPY_ALLOWED)) {
            SHChangeNotify(item.isFolder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, SHCNF_PATHW, item.path.c_str(),
                           destination.c_str());
            return name;
        }
        // Has to be read before any other system call can change it.
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            continue;
        if (error != ERROR_NOT_SAME_DEVICE) {
            errors.push_back(failure("Cannot move", item.shown, error));
            return {};
        }
        // A folder to another drive: a complete copy first, then the original goes.
        std::vector<std::string> copyErrors;
        // Searches for a free name from the start again, so the result may differ from name; that
        // is why copied is returned at the end.
        const std::wstring copied = copyUnderFreeName(item, target, copyErrors);
        // The original is removed only after the copy has succeeded, so on this path it is still
        // in place.
        if (copied.empty()) {
            errors.insert(errors.end(), copyErrors.begin(), copyErrors.end());
            errors.push_back("\"" + item.shown + "\" was not moved");
            return {};
        }
        std::wstring from = item.path + L'\0';
        SHFILEOPSTRUCTW removal{};
        removal.wFunc = FO_DELETE;
        removal.pFrom = from.c_str();
        // Without FOF_ALLOWUNDO the original is deleted outright and not put in the recycle bin;
        // its content lives on in the copy. Confirmation is switched off here because this
        // deletion is part of the move asked for.
        removal.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        // Checks the disk as well, since a zero result does not prove that the original is gone.
        if (const int result = SHFileOperationW(&removal); result != 0 || exists(item.path))
            errors.push_back("Copied, but cannot remove the original \"" + item.shown + "\": "
                             + win::shFileOperationError(result));
        return copied;
    }
    errors.push_back("Cannot move \"" + item.shown + "\": no free name in the target folder");
    return {};
}

} // namespace

PasteOutcome pastePaths(const std::vector<std::string> &sourcePaths, const std::string &targetFolder, PasteMode mode,
                        const PasteControl &control)
{
    PasteOutcome outcome;
    // Once started, the shell's own progress window, with its own Cancel, has the paste.
    if (control.cancel && control.cancel->load()) {
        outcome.cancelled = true;
        return outcome;
    }
    const std::wstring target = fullPath(win::toWide(targetFolder));
    const DWORD targetAttributes = GetFileAttributesW(target.c_str());
    if (targetAttributes == INVALID_FILE_ATTRIBUTES || !(targetAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        outcome.errors.push_back(failure("Cannot paste into", targetFolder,
                                         targetAttributes == INVALID_FILE_ATTRIBUTES ? GetLastError()
                                                                                     : ERROR_DIRECTORY));
        return outcome;
    }

    std::vector<Planned> items;
    for (const std::string &source : sourcePaths) {
        Planned item;
        item.shown = source;
        item.path = fullPath(win::toWide(source));
        // Without any backslash find_last_of gives npos, and npos + 1 is 0, so the whole path
        // becomes the name.
        item.name = item.path.substr(item.path.find_last_of(L'\\') + 1);
        const DWORD attributes = GetFileAttributesW(item.path.c_str());
        // A drive has no name of its own to paste under: depending on the trimming its last part
        // is empty or like "C:", and both are turned away here.
        if (item.name.empty() || item.name.find(L':') != std::wstring::npos || attributes == INVALID_FILE_ATTRIBUTES) {
            outcome.errors.push_back(failure("Cannot paste", source,
                                             attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_INVALID_NAME));
            continue;
        }
        item.isFolder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        // A folder copied into itself or below would meet its own copy while being read. Files
        // need no such check, as nothing can lie inside them.
        if (item.isFolder && isWithin(target, item.path)) {
            outcome.errors.push_back("Cannot paste \"" + source + "\" into itself");
            continue;
        }
        // Counts as pasted without any work; going on would give the item a new name in its own
        // folder. A copy into the same folder does go on and gets a free name.
        if (mode == PasteMode::Move && samePath(folderOf(item.path), target)) {
            outcome.pastedPaths.push_back(win::toUtf8(joined(target, item.name))); // already there
            continue;
        }
        // item is moved from here and must not be read afterwards.
        items.push_back(std::move(item));
    }
    if (items.empty())
        return outcome;

    bool notImplemented = false;
    HRESULT result = S_OK;
    const ComRef<IFileOperation> operation = win::newFileOperation(
        FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | FOF_RENAMEONCOLLISION | FOF_ALLOWUNDO,
        notImplemented, result);
    if (operation) {
        pasteWithFileOperation(operation.get(), items, target, mode, outcome);
        return outcome;
    }
    // Only a missing implementation leads to the older calls below. Any other failure to create
    // the operation ends the paste with its error.
    if (!notImplemented) {
        outcome.errors.push_back("Cannot paste into \"" + targetFolder + "\": " + win::errorText(result));
        return outcome;
    }
    for (const Planned &item : items) {
        const std::wstring name = mode == PasteMode::Copy ? copyUnderFreeName(item, target, outcome.errors)
                                                          : moveUnderFreeName(item, target, outcome.errors);
        // An empty name means that the function has already put the reason into outcome.errors;
        // the remaining items are still tried.
        if (!name.empty())
            outcome.pastedPaths.push_back(win::toUtf8(joined(target, name)));
    }
    return outcome;
}

} // namespace shell
