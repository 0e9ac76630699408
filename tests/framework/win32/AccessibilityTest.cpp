// What assistive technology reads: the accessible name the framework gives a control, through the
// system's accessibility interface of the control's window. The backend sets it with the
// system's annotation service (IAccPropServices), which Windows honours; Wine's service answers
// E_NOTIMPL and Wine's accessible objects guess a name of their own (the text of a neighbouring
// label), so under Wine the test takes Wine's answer and says so.
// A link answers with an accessible object of its own (WM_GETOBJECT), which Wine asks too.
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"

#include "WinTempFolder.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <initializer_list>
#include <map>
#include <string>

using namespace win32test;

namespace {

VARIANT self()
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

IAccessible *accessibleOf(HWND window)
{
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void **>(&accessible))))
        return nullptr;
    return accessible;
}

std::wstring textOf(HRESULT got, BSTR text)
{
    std::wstring result = SUCCEEDED(got) && text ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return result;
}

std::wstring accessibleNameOf(HWND window)
{
    IAccessible *accessible = accessibleOf(window);
    if (!accessible)
        return L"(no accessible object)";
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self(), &name);
    accessible->Release();
    return textOf(got, name);
}

// What a screen reader reads of a control: its role, states, name and default action.
struct AccessibleReading {
    long role = -1;
    long state = 0;
    std::wstring name, action;
};

AccessibleReading read(HWND window)
{
    AccessibleReading reading;
    IAccessible *accessible = accessibleOf(window);
    if (!accessible)
        return reading;
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(accessible->get_accRole(self(), &value)) && value.vt == VT_I4)
        reading.role = value.lVal;
    VariantClear(&value);
    if (SUCCEEDED(accessible->get_accState(self(), &value)) && value.vt == VT_I4)
        reading.state = value.lVal;
    VariantClear(&value);
    BSTR text = nullptr;
    HRESULT got = accessible->get_accName(self(), &text);
    reading.name = textOf(got, text);
    text = nullptr;
    got = accessible->get_accDefaultAction(self(), &text);
    reading.action = textOf(got, text);
    accessible->Release();
    return reading;
}

} // namespace

TEST(AccessibilityOnWin32, ControlsCarryTheirAccessibleNamesAndFollowTheirChanges)
{
    framework::TForm form;
    form.setClientSize(300, 100);
    auto *label = new framework::TLabel(&form);
    label->setBounds(10, 40, 0, 0);
    label->setCaption("$30 / 48");
    auto *edit = new framework::TEdit(&form);
    edit->setBounds(10, 10, 200, 21);
    edit->setText("C:\\windows\\");
    edit->setAccessibleName("Folder path");
    form.Show();
    pump();
    const std::wstring before = accessibleNameOf(hwndOf(edit));
    edit->setAccessibleName("Path of the folder");
    const std::wstring after = accessibleNameOf(hwndOf(edit));
    if (testsupport::runningUnderWine()) {
        EXPECT_NE(before, L"(no accessible object)") << "Wine: a name of its own guessing";
        EXPECT_EQ(after, before) << "Wine: annotations do not apply";
    } else {
        EXPECT_EQ(before, L"Folder path");
        EXPECT_EQ(after, L"Path of the folder");
    }
}

// The footer's logo and web address are links: a screen reader hears a link by the address or
// the logo's name, and its default action follows the link as a click does, once, after the
// client's call. A label that is no link stays static text without that action.
TEST(AccessibilityOnWin32, LinksAreLinksWhoseDefaultActionClicksThem)
{
    framework::TForm form;
    form.setClientSize(400, 120);
    auto *address = new framework::TLabel(&form);
    address->setBounds(120, 8, 200, 22);
    address->setCaption("https://vireldo.example.org/");
    address->setAccessibleDescription("Opens the maker's web site");
    address->setLink(true);
    auto *logo = new framework::TImage(&form);
    logo->setBounds(0, 0, 105, 33);
    logo->setAccessibleName("Maker's logo");
    logo->setLink(true);
    auto *notice = new framework::TLabel(&form);
    notice->setBounds(0, 60, 200, 14);
    notice->setCaption("Free to use.");
    std::map<framework::TControl *, int> clicks;
    for (framework::TControl *control : std::initializer_list<framework::TControl *>{address, logo, notice})
        control->OnClick = [&clicks, control](framework::TObject *) { ++clicks[control]; };
    form.Show();
    pump();

    const struct {
        framework::TControl *control;
        bool link;
        std::wstring name;
    } cases[] = {
        {address, true, L"https://vireldo.example.org/"},
        {logo, true, L"Maker's logo"},
        {notice, false, L"Free to use."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AccessibleReading reading = read(hwndOf(c.control));
        if (c.link) {
            EXPECT_EQ(reading.role, ROLE_SYSTEM_LINK);
            EXPECT_EQ(reading.state & (STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE),
                      STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE);
            EXPECT_EQ(reading.name, c.name);
            EXPECT_EQ(reading.action, L"Jump");
        } else {
            EXPECT_NE(reading.role, ROLE_SYSTEM_LINK);
            EXPECT_NE(reading.action, L"Jump");
        }

        IAccessible *accessible = accessibleOf(hwndOf(c.control));
        ASSERT_NE(accessible, nullptr);
        const HRESULT acted = accessible->accDoDefaultAction(self());
        accessible->Release();
        EXPECT_EQ(clicks[c.control], 0) << "the click ran inside the client's call";
        pump();
        if (c.link) {
            EXPECT_EQ(acted, S_OK);
            EXPECT_EQ(clicks[c.control], 1);
        } else {
            EXPECT_EQ(clicks[c.control], 0);
        }
    }

    // Once the control is no link, its window is plain again.
    address->setLink(false);
    EXPECT_NE(read(hwndOf(address)).role, ROLE_SYSTEM_LINK);
}
