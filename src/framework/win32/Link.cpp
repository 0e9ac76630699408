#include "framework/win32/Link.h"

#include "framework/TControl.h"
#include "framework/win32/ControlPeer.h"
#include "framework/win32/Text.h"

#include <oleacc.h>

#include <string>

namespace framework::win32 {
namespace {

bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT answerText(const std::string &text, BSTR *out)
{
    if (!out)
        return E_POINTER;
    const std::wstring wide = wideFromSystem(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

class LinkAccessible final : public IAccessible
{
public:
    LinkAccessible(HWND window, IAccessible *standard)
        : window_(window)
        , standard_(standard)
    {
    }

    LinkAccessible(const LinkAccessible &) = delete;
    LinkAccessible &operator=(const LinkAccessible &) = delete;

    // IUnknown. Other interfaces (the window behind the object, the enumeration of its children)
    // are the standard object's.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: the standard object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters,
                                     VARIANT *result, EXCEPINFO *exception, UINT *argumentError) override
    {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
    }

    // IAccessible: what makes the window a link, for the window itself (CHILDID_SELF); the rest
    // is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        const TControl *link = isSelf(child) ? linkControl() : nullptr;
        if (link && !link->AccessibleName().empty())
            return answerText(link->AccessibleName(), name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        const TControl *link = isSelf(child) ? linkControl() : nullptr;
        if (link && !link->AccessibleDescription().empty())
            return answerText(link->AccessibleDescription(), description);
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!isSelf(child) || !linkControl())
            return standard_->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_LINK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        const HRESULT got = standard_->get_accState(child, state);
        if (SUCCEEDED(got) && state && state->vt == VT_I4 && isSelf(child) && linkControl())
            state->lVal |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        return got;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (isSelf(child) && linkControl())
            return answerText("Jump", action);
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!isSelf(child) || !linkPeer())
            return standard_->accDoDefaultAction(child);
        // After the client's call has returned: the click may start a process or show the error
        // box, which must not run inside another program's request.
        return PostMessageW(window_, linkActivationMessage(), 0, 0) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override { return standard_->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *child) override { return standard_->accHitTest(x, y, child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return standard_->put_accValue(child, value); }

private:
    ~LinkAccessible() { standard_->Release(); }

    // The peer of the window while it exists and its control is a link.
    NativePeer *linkPeer() const
    {
        NativePeer *peer = NativePeer::fromWindow(window_);
        return peer && peer->hwnd() == window_ && peer->control().IsLink() ? peer : nullptr;
    }
    const TControl *linkControl() const
    {
        const NativePeer *peer = linkPeer();
        return peer ? &peer->control() : nullptr;
    }

    HWND window_;
    IAccessible *standard_;
    LONG references_ = 1;
};

} // namespace

UINT linkActivationMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Vireldo.ActivateLink");
    return message;
}

LRESULT linkAccessibleObject(HWND window, WPARAM wParam)
{
    IAccessible *standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, static_cast<LONG>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void **>(&standard)))
        || !standard)
        return 0;
    auto *link = new LinkAccessible(window, standard);
    const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible *>(link));
    link->Release();
    return answer > 0 ? answer : 0;
}

} // namespace framework::win32
