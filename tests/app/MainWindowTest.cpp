// The main window on the headless backend, so the same checks run on every system (on Windows
// under Wine): the catalogue in the selector, what a choice shows, the list-index error, and when
// the controls get their native windows.
#include "app/Unit1.h"
#include "framework/SystemText.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HeadlessMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Collects the error boxes as "caption|text", so a test can count and compare them.
        application->setErrorBoxPresenter([this](const std::string &caption, const std::string &text) {
            boxes.push_back(caption + "|" + text);
        });
        form = std::make_unique<TForm1>();
    }
    void TearDown() override
    {
        // The form goes while the application and the presenter still work. The presenter is then
        // removed because it captures this fixture, whose boxes are destroyed before the
        // application.
        form.reset();
        application->setErrorBoxPresenter(nullptr);
    }

    // A pick of the entry in the dropped-down list.
    void choose(const std::string &name)
    {
        const int index = form->ComboBox1->indexOf(name);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_GE(index, 0) << name;
        form->ComboBox1->nativeItemPicked(index);
    }

    int argc = 1;
    char programName[16] = "vireldo";
    char *argv[2] = {programName, nullptr};
    // Declared after argc and argv, which it is built from, and before the form, so it outlives
    // both the form and the boxes.
    std::unique_ptr<framework::TApplication> application = std::make_unique<framework::TApplication>(argc, argv);
    std::unique_ptr<TForm1> form;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(HeadlessMainWindow, CreationFillsTheSortedCatalogueBeforeAnyNativeWindowExists)
{
    // Starts as true, so the test also fails if the wrapped handler is never called.
    bool handlesDuringCreate = true;
    const auto formCreate = form->OnCreate;
    form->OnCreate = [&](framework::TObject *sender) {
        // The form's own handler runs first, so the check sees any window it caused to be made.
        formCreate(sender);
        handlesDuringCreate = form->HandleAllocated() || form->Edit1->HandleAllocated();
    };
    form->doCreate();
    EXPECT_FALSE(handlesDuringCreate);

    const framework::TComboBox &selector = *form->ComboBox1;
    ASSERT_EQ(selector.itemCount(), 44);
    EXPECT_EQ(selector.ItemIndex(), 0);
    EXPECT_EQ(selector.Text(), "CSIDL_ADMINTOOLS");
    EXPECT_EQ(selector.itemObject(0), 48);
    EXPECT_EQ(selector.itemText(16), "CSIDL_DESKTOP");
    EXPECT_EQ(selector.itemObject(16), 0);
    // Plain byte order would put PROGRAMS first, as 'S' (0x53) comes before '_' (0x5F); the list
    // has to sort the underscore ahead of the letter.
    EXPECT_EQ(selector.indexOf("CSIDL_PROGRAM_FILES") + 1, selector.indexOf("CSIDL_PROGRAMS"));
    EXPECT_EQ(form->Label1->Caption(), "$30 / 48");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HeadlessMainWindow, TheTopBarsFirstResizeComesWithItsWindowAndSizesThePathBox)
{
    form->doCreate();
    EXPECT_EQ(form->Edit1->Width(), 553) << "the design width until the bar has its window";
    form->Show();
    EXPECT_TRUE(form->Panel1->HandleAllocated());
    // 631: the bar's width less 224 and 5.
    EXPECT_EQ(form->Edit1->Width(), 860 - 224 - 5);
    form->nativeContentResized({500, 446});
    EXPECT_EQ(form->Edit1->Width(), 500 - 224 - 5);
    form->nativeContentResized({200, 446});
    // 200 - 224 - 5 is -29, so the width has to stop at zero.
    EXPECT_EQ(form->Edit1->Width(), 0);
}

TEST_F(HeadlessMainWindow, ChoicesShowTheNumberAndThePathOrHideTheBrowsingArea)
{
    form->doCreate();
    form->Show();
    choose("CSIDL_BITBUCKET");
    EXPECT_EQ(form->Label1->Caption(), "$0A / 10");
    // This entry has no path to show, so the box is emptied and the browsing area hidden.
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->Panel2->Visible());

    choose("CSIDL_PROFILE");
    EXPECT_EQ(form->Label1->Caption(), "$28 / 40");
    EXPECT_TRUE(form->Panel2->Visible());
    ASSERT_FALSE(form->Edit1->Text().empty());
    EXPECT_EQ(form->Edit1->Text(), form->folderPath());
    const char separator = form->Edit1->Text().back();
    EXPECT_TRUE(separator == '/' || separator == '\\') << form->Edit1->Text();

    choose("CSIDL_DESKTOP");
    EXPECT_EQ(form->Label1->Caption(), "$00 / 0");
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(HeadlessMainWindow, AChoiceMadeWhileThePanesMoveWinsOverTheOneThatMovesThem)
{
    form->doCreate();
    form->Show();
    // Moving the panes to the profile lets waiting messages run; a key typed meanwhile picks the
    // Recycle Bin, whose run completes inside the first one.
    application->post([this] { choose("CSIDL_BITBUCKET"); });
    // The posted choice runs inside this one. If the outer run then carried on with its own entry,
    // the label would read "$28 / 40" and the path box would be filled.
    choose("CSIDL_PROFILE");
    EXPECT_EQ(form->ComboBox1->Text(), "CSIDL_BITBUCKET");
    EXPECT_EQ(form->Label1->Caption(), "$0A / 10");
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->Panel2->Visible());
}

TEST_F(HeadlessMainWindow, BackspaceLeavesNoEntryAndTheErrorBoxSaysSoWhileTheWindowStaysAsItWas)
{
    form->doCreate();
    form->Show();
    choose("CSIDL_PROFILE");
    const std::string path = form->Edit1->Text();
    framework::TComboField field = form->ComboBox1->field();
    // The whole text is selected, so Backspace clears it and no entry matches, which is the index
    // -1 in the message.
    field.selectionStart = 0;
    field.selectionLength = static_cast<int>(field.text.size());
    ASSERT_TRUE(form->ComboBox1->nativeKey(framework::TKey::Backspace, {}, "", field));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), application->Title() + "|" + framework::systemText(u8"Listenindex überschreitet das Maximum (-1)")) << "a message that ends in \")\" gets no full stop";
    // The path and the number still belong to the profile, so the failed choice changed neither.
    EXPECT_EQ(form->Edit1->Text(), path);
    EXPECT_EQ(form->Label1->Caption(), "$28 / 40");
}
