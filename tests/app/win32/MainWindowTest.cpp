// The main window TForm1 on the Win32 backend, in this process: the start, the layout on the
// real windows with the figures every toolkit's tests use, the keyboard cycle, what choices show,
// the list-index error, and the web link (which starts the stand-in command interpreter beside
// this program instead of the system's).
#include "app/Unit1.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"

#include "BuildSettings.h"
#include "ExpectedPathBox.h"
#include "shared/LayoutCases.h"
#include "RunningProgram.h"
#include "Win32TestSupport.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace win32test;

namespace {

// The path box's text in the framework's 8-bit form.
std::string folderPathOf(int csidl)
{
    return narrow(apptest::expectedPathBoxText(csidl));
}

class MainWindowOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        const auto formCreate = form->OnCreate;
        form->OnCreate = [this, formCreate](framework::TObject *sender) {
            formCreate(sender);
            windowsDuringCreate = form->HandleAllocated() || form->ComboBox1->HandleAllocated() || form->Edit1->HandleAllocated();
        };
        const auto panel1Resize = form->Panel1->OnResize;
        form->Panel1->OnResize = [this, panel1Resize](framework::TObject *sender) {
            ++topBarResizes;
            panel1Resize(sender);
        };
        form->doCreate();
        form->Show();
        pump();
    }

    std::map<std::string, framework::TControl *> controls() const
    {
        return {{"Panel1", form->Panel1},       {"ComboBox1", form->ComboBox1}, {"Edit1", form->Edit1},
                {"Panel2", form->Panel2},       {"Panel3", form->Panel3},       {"ShellTreeView1", form->ShellTreeView1},
                {"Splitter1", form->Splitter1}, {"ShellListView1", form->ShellListView1},
                {"Panel5", form->Panel5},       {"Image2", form->Image2},       {"Label1", form->Label1},
                {"Label4", form->Label4},       {"Label5", form->Label5}};
    }

    HWND frame() const { return hwndOf(form.get()); }
    HWND field() const
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(hwndOf(form->ComboBox1), &info);
        return info.hwndItem;
    }

    // Types into the selector over its whole text, as a user picks an entry by name.
    void typeIntoSelector(std::wstring_view text)
    {
        form->ComboBox1->SetFocus();
        pump();
        SendMessageW(field(), EM_SETSEL, 0, -1);
        typeText(text);
    }

    std::string focusedName() const
    {
        for (const auto &[name, control] : controls()) {
            if (control->Focused() && name != "Panel1" && name != "Panel2" && name != "Panel3" && name != "Panel5")
                return name;
        }
        return "(none)";
    }

    std::unique_ptr<TForm1> form;
    bool windowsDuringCreate = true;
    int topBarResizes = 0;
};

} // namespace

TEST_F(MainWindowOnWin32, AtItsFirstAppearanceTheWindowShowsTheFirstEntryWithTheFocusOnTheSelector)
{
    EXPECT_FALSE(windowsDuringCreate) << "no native window while FormCreate runs";
    EXPECT_EQ(textOf(frame()), "Vireldo");
    EXPECT_EQ(textOf(field()), "CSIDL_ADMINTOOLS");
    EXPECT_EQ(focusedName(), "ComboBox1");
    EXPECT_EQ(selectedTextOf(field()), "CSIDL_ADMINTOOLS");
    EXPECT_EQ(textOf(hwndOf(form->Label1)), "$30 / 48");
    const std::string path = folderPathOf(CSIDL_ADMINTOOLS);
    EXPECT_EQ(textOf(hwndOf(form->Edit1)), path);
    EXPECT_EQ(IsWindowVisible(hwndOf(form->Panel2)) != FALSE, !path.empty());
    EXPECT_GE(topBarResizes, 1) << "the top bar's OnResize ran by the first appearance";
    EXPECT_EQ(placeOf(hwndOf(form->Edit1)).Right(), 855) << "5 pixels short of the bar's edge";

    const HWND selector = hwndOf(form->ComboBox1);
    ASSERT_EQ(SendMessageW(selector, CB_GETCOUNT, 0, 0), 44);
    std::vector<std::string> shown;
    for (int i = 0; i < 44; ++i) {
        wchar_t text[64] = {};
        SendMessageW(selector, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.push_back(narrow(text));
    }
    EXPECT_EQ(shown, form->ComboBox1->itemTexts());
    EXPECT_EQ(shown[34], "CSIDL_PROGRAM_FILES");
    EXPECT_EQ(shown[35], "CSIDL_PROGRAMS");
}

TEST_F(MainWindowOnWin32, TheLayoutFollowsTheDesignAndTheWindowsSize)
{
    ASSERT_EQ(clientSizeOf(frame()), sharedcases::kDesignedClientSize);
    const auto expectPlaced = [this](const std::vector<sharedcases::PlacedCase> &expected) {
        for (const sharedcases::PlacedCase &c : expected)
            EXPECT_EQ(placeOf(hwndOf(controls().at(c.name))), c.bounds) << c.name;
    };
    expectPlaced(sharedcases::kMainWindowAtDesignedSize);
    for (const sharedcases::LabelPlaceCase &c : sharedcases::kMainWindowLabels) {
        const framework::TRect place = placeOf(hwndOf(controls().at(c.name)));
        EXPECT_EQ((framework::TPoint{place.Left, place.Top}), c.at) << c.name;
        EXPECT_GT(place.Width, 0) << c.name;
    }

    setClientSize(frame(), sharedcases::kResizedClientSize);
    expectPlaced(sharedcases::kMainWindowResized);

    for (const sharedcases::PathBoxCase &c : sharedcases::kPathBoxWidths) {
        setClientSize(frame(), {c.windowWidth, 446});
        EXPECT_EQ(placeOf(hwndOf(form->Edit1)).Width, c.pathBoxWidth) << c.windowWidth;
    }

    setClientSize(frame(), {860, 446});
    const int resizes = topBarResizes;
    setClientSize(frame(), {860, 300});
    setClientSize(frame(), {860, 600});
    EXPECT_EQ(topBarResizes, resizes) << "a change of the height alone runs no handler";

    for (const sharedcases::ScrollCase &c : sharedcases::kMainWindowScrollCases) {
        setClientSize(frame(), c.clientSize);
        const LONG style = GetWindowLongW(frame(), GWL_STYLE);
        EXPECT_EQ((style & WS_VSCROLL) != 0, c.scrollsVertically) << c.clientSize.Height;
        EXPECT_EQ(style & WS_HSCROLL, 0);
    }
}

TEST_F(MainWindowOnWin32, TabRunsSelectorPathBoxListTreeAndTheFooterLinksAndSkipsTheAreaWhileItIsHidden)
{
    std::vector<std::string> visits;
    for (int i = 0; i < 6; ++i) {
        pressKey(VK_TAB);
        visits.push_back(focusedName());
    }
    EXPECT_EQ(visits, (std::vector<std::string>{"Edit1", "ShellListView1", "ShellTreeView1", "Image2", "Label5", "ComboBox1"}));

    typeIntoSelector(L"CSIDL_BI");
    ASSERT_EQ(form->ComboBox1->Text(), "CSIDL_BITBUCKET");
    ASSERT_FALSE(IsWindowVisible(hwndOf(form->Panel2)));
    visits.clear();
    for (int i = 0; i < 5; ++i) {
        pressKey(VK_TAB);
        visits.push_back(focusedName());
    }
    EXPECT_EQ(visits, (std::vector<std::string>{"Edit1", "Image2", "Label5", "ComboBox1", "Edit1"}));
}

TEST_F(MainWindowOnWin32, ChoicesWriteTheValueLabelThePathBoxAndShowOrHideTheBrowsingArea)
{
    typeIntoSelector(L"CSIDL_BITBUCKET");
    EXPECT_EQ(textOf(hwndOf(form->Label1)), "$0A / 10");
    EXPECT_EQ(textOf(hwndOf(form->Edit1)), "");
    EXPECT_FALSE(IsWindowVisible(hwndOf(form->Panel2)));

    typeIntoSelector(L"CSIDL_W");
    EXPECT_EQ(textOf(field()), "CSIDL_WINDOWS");
    EXPECT_EQ(selectedTextOf(field()), "INDOWS");
    EXPECT_EQ(textOf(hwndOf(form->Label1)), "$24 / 36");
    EXPECT_EQ(textOf(hwndOf(form->Edit1)), folderPathOf(CSIDL_WINDOWS));
    EXPECT_TRUE(IsWindowVisible(hwndOf(form->Panel2)));
}

TEST_F(MainWindowOnWin32, BackspaceShowsTheListIndexErrorAndLeavesTheWindowAsItWas)
{
    ErrorBoxes boxes;
    // (On the way to CSIDL_PROFILE lie CSIDL_PERSONAL and CSIDL_PRINTERS, each a choice of its
    // own while the characters arrive; CSIDL_WINDOWS lies clear.)
    typeIntoSelector(L"CSIDL_W");
    const std::string path = textOf(hwndOf(form->Edit1));
    ASSERT_EQ(textOf(hwndOf(form->Label1)), "$24 / 36");
    pressKey(VK_BACK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, framework::Application()->Title());
    EXPECT_EQ(boxes.boxes[0].second, "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)") << "no full stop after \")\"";
    EXPECT_EQ(textOf(field()), "CSIDL_W") << "the selector keeps what was typed, less the completion";
    EXPECT_EQ(textOf(hwndOf(form->Edit1)), path);
    EXPECT_EQ(textOf(hwndOf(form->Label1)), "$24 / 36");
    EXPECT_TRUE(IsWindowVisible(hwndOf(form->Panel2)));
}

TEST_F(MainWindowOnWin32, TheLogoAndTheWebAddressStartTheCommandInterpreterHiddenOnTheAddressByMouseAndKeyboard)
{
    testsupport::WinTempFolder folder;
    const std::wstring log = testsupport::widen(folder.path("cmd.log"));
    SetEnvironmentVariableW(L"VIRELDO_FAKE_CMD_LOG", log.c_str());
    const std::string expected = std::string("cmd /C start ") + buildsettings::WebAddress + "|show=0";
    click(hwndOf(form->Label5), {3, 3});
    EXPECT_EQ(e2e::fakeCommandLines(log, 1), std::vector<std::string>{expected});
    click(hwndOf(form->Image2), {10, 10});
    EXPECT_EQ(e2e::fakeCommandLines(log, 2), (std::vector<std::string>{expected, expected}));
    // From the keyboard: Enter or Space on the focused link.
    form->Label5->SetFocus();
    pressKey(VK_RETURN);
    EXPECT_EQ(e2e::fakeCommandLines(log, 3), (std::vector<std::string>(3, expected)));
    form->Image2->SetFocus();
    pressKey(VK_SPACE);
    EXPECT_EQ(e2e::fakeCommandLines(log, 4), (std::vector<std::string>(4, expected)));
    SetEnvironmentVariableW(L"VIRELDO_FAKE_CMD_LOG", nullptr);
}
