// What assistive technology reads: the accessible name the framework gives a control, through the
// system's accessibility interface of the control's window. The backend sets it with the
// system's annotation service (IAccPropServices), which Windows honours; Wine's service answers
// E_NOTIMPL and Wine's accessible objects guess a name of their own (the text of a neighbouring
// label), so under Wine the test takes Wine's answer and says so.
#include "framework/TEdit.h"
#include "framework/TForm.h"
#include "framework/TLabel.h"

#include "WinTempFolder.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>

using namespace win32test;

namespace {

std::wstring accessibleNameOf(HWND window)
{
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void **>(&accessible)))
        || !accessible)
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self, &name);
    std::wstring text = SUCCEEDED(got) && name ? std::wstring(name, SysStringLen(name)) : L"(none)";
    SysFreeString(name);
    accessible->Release();
    return text;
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
