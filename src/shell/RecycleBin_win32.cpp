/*
 * Moves one item to the bin by one of two routes and turns each outcome into a message, empty
 * meaning success. moveToRecycleBin asks for the shell's operation object; if there is one,
 * withFileOperation queues the deletion and judges it by what RecycleOnlySink noted. Only when the
 * system lacks a working object does withShFileOperation take over, with dialogs refused and the
 * path checked afterwards.
 */
#include "shell/RecycleBin.h"

#include "shell/DialogRefusal.h"
#include "shell/Namespace.h"
#include "shell/ShellFileOperation.h"

#include <shellapi.h>

namespace shell {
namespace {

using win::ComRef;

// Vetoes any deletion that would not end in the bin, and notes how the step ended.
class RecycleOnlySink final : public win::ProgressSink
{
public:
    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem *) override
    {
        if (!(flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)) {
            // Noted before the step fails, so that withFileOperation can tell this refusal from
            // any other error.
            vetoed = true;
            return E_ABORT;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem *, HRESULT result, IShellItem *inBin) override
    {
        reported = true;
        deleteResult = result;
        // The shell passes the item's new place in the bin; null means that it did not end there,
        // even if result reports success.
        landedInBin = inBin != nullptr;
        return S_OK;
    }

    bool vetoed = false;
    bool reported = false;
    bool landedInBin = false;
    HRESULT deleteResult = S_OK;
};

std::string cannot(const ItemIdList &item, const std::string &reason)
{
    return "Cannot move \"" + Namespace::displayName(item) + "\" to the Recycle Bin: " + reason;
}

std::string withFileOperation(IFileOperation *operation, const ItemIdList &item)
{
    ComRef<IShellItem> shellItem;
    HRESULT result = SHCreateItemFromIDList(item.raw(), IID_IShellItem, reinterpret_cast<void **>(shellItem.put()));
    if (FAILED(result))
        return cannot(item, win::errorText(result));
    // The sink must outlive PerformOperations: DeleteItem only queues the step, and the sink's
    // methods are called while it is performed.
    RecycleOnlySink sink;
    result = operation->DeleteItem(shellItem.get(), &sink);
    if (SUCCEEDED(result))
        result = operation->PerformOperations();
    BOOL aborted = FALSE;
    operation->GetAnyOperationsAborted(&aborted);
    // The veto is tested first because its E_ABORT can also show up as a failed result or an
    // abort, which would give a less helpful message.
    if (sink.vetoed)
        return cannot(item, "the bin cannot take it (too large, or on a drive without a bin); it was left where it is");
    if (FAILED(result))
        return cannot(item, win::errorText(result));
    // The operation as a whole can succeed although its one step failed, so the step's own result
    // counts too.
    if (FAILED(sink.deleteResult))
        return cannot(item, win::errorText(sink.deleteResult));
    // Without a report from PostDeleteItem nothing shows that the step ran, so it is not taken as
    // a success.
    if (aborted || !sink.reported)
        return cannot(item, "the operation was cancelled");
    if (!sink.landedInBin)
        return "\"" + Namespace::displayName(item) + "\" was deleted instead of being moved to the Recycle Bin";
    return {};
}

std::string withShFileOperation(const ItemIdList &item)
{
    const std::optional<std::wstring> path = win::fileSystemPathOf(item.raw());
    if (!path)
        return cannot(item, "it is not a file or folder");
    std::wstring from = *path;
    // c_str() adds one zero and this line another: "C:\a" is passed as C:\a\0\0. Without the
    // second, the shell would read on past the string for more paths.
    from.push_back(L'\0'); // the list of paths ends with an empty one
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT | FOF_NOERRORUI;
    int result = 0;
    {
        // The refusal must be in force before the call, since a question that did appear could be
        // answered with a deletion. The block ends it right after the call.
        win::DialogRefusal refusal;
        if (!refusal.active())
            return cannot(item, "the shell's questions cannot be kept from a yes here");
        result = SHFileOperationW(&operation);
    }
    // A result of 0 alone does not prove the move, so the path is looked up again; an item still
    // there counts as refused.
    const bool stillThere = GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES;
    if (operation.fAnyOperationsAborted || (result == 0 && stillThere))
        return cannot(item, "the bin cannot take it; it was left where it is");
    if (result != 0)
        return cannot(item, win::shFileOperationError(result));
    return {};
}

} // namespace

std::string moveToRecycleBin(const ItemIdList &item)
{
    bool notImplemented = false;
    HRESULT result = S_OK;
    const ComRef<IFileOperation> operation = win::newFileOperation(
        FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR,
        notImplemented, result);
    if (operation)
        return withFileOperation(operation.get(), item);
    // Any other failure is reported rather than tried again the older way.
    if (notImplemented)
        return withShFileOperation(item);
    return cannot(item, win::errorText(result));
}

} // namespace shell
