/*
 * Makes the shell's operation object and holds the helpers that its users share. newFileOperation
 * readies COM, creates the object and sets its flags; a failure at any step returns an empty
 * reference, with the reason in result and notImplemented.
 */
#include "shell/ShellFileOperation.h"

#include "system/ComApartment.h"

#include <cstdio>

namespace shell::win {

ComRef<IFileOperation> newFileOperation(DWORD flags, bool &notImplemented, HRESULT &result)
{
    notImplemented = false;
    ComRef<IFileOperation> operation;
    if (!sys::ensureComApartment()) {
        result = CO_E_NOTINITIALIZED;
        return operation;
    }
    result = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                              reinterpret_cast<void **>(operation.put()));
    if (FAILED(result)) {
        // Only these two codes mean that the system has no such object; other failures leave
        // notImplemented false, so callers report them.
        notImplemented = result == REGDB_E_CLASSNOTREG || result == E_NOINTERFACE;
        operation.reset();
        return operation;
    }
    // The first method called also serves as the probe for an object whose methods are mere stubs.
    result = operation->SetOperationFlags(flags);
    if (FAILED(result)) {
        notImplemented = result == E_NOTIMPL;
        operation.reset();
    }
    return operation;
}

HRESULT STDMETHODCALLTYPE ProgressSink::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileOperationProgressSink)) {
        *object = static_cast<IFileOperationProgressSink *>(this);
        // The caller receives a counted reference, as COM requires, and is to release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::wstring pathOfItem(IShellItem *item)
{
    std::wstring path;
    wchar_t *text = nullptr;
    if (item && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)) && text)
        path = text;
    // Runs on failure too: text is then still null, which CoTaskMemFree ignores.
    CoTaskMemFree(text);
    return path;
}

std::string shFileOperationError(int code)
{
    // Read as system codes these would mislead: 0x78 is 120, there ERROR_CALL_NOT_IMPLEMENTED, but
    // here denied access to the source.
    switch (code) {
    case 0x7C: // DE_INVALIDFILES
    case 0x402:
        return "it cannot be found";
    case 0x78: // DE_ACCESSDENIEDSRC
    case ERROR_ACCESS_DENIED:
        return "access is denied";
    case ERROR_CANCELLED:
        return "the operation was cancelled";
    default: {
        // The text takes at most 47 bytes: 37 up to "0x", eight digits, the bracket and the zero.
        char text[48];
        std::snprintf(text, sizeof text, "the shell's file operation failed (0x%X)", static_cast<unsigned>(code));
        return text;
    }
    }
}

} // namespace shell::win
