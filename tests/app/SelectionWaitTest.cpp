// A choice whose folder the shell is slow to find (a disk that does not answer): the window goes
// on meanwhile, the handler then writes in its usual order, a newer choice takes the older one's
// place, and closing ends the wait. The shell's answer is held at a gate, as a hung disk holds it.
#include "app/Unit1.h"
#include "catalogue/FolderResolution.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t kProfile = 40;
constexpr std::int32_t kCommonAppData = 35;

// Holds the shell's answer for the numbers it is told to, until they are let through. Shared with
// the workers, which a test may leave behind held.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    std::set<std::int32_t> held;
    std::set<std::int32_t> asked;

    void hold(std::int32_t csidl)
    {
        std::unique_lock lock(mutex);
        asked.insert(csidl);
        opened.notify_all();
        opened.wait(lock, [&] { return !held.count(csidl); });
    }
    void letThrough(std::int32_t csidl)
    {
        {
            const std::lock_guard lock(mutex);
            held.erase(csidl);
        }
        opened.notify_all();
    }
    void waitUntilAsked(std::int32_t csidl)
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return asked.count(csidl) != 0; });
    }
};

class SlowShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application->setErrorBoxPresenter([this](const std::string &, const std::string &text) { boxes.push_back(text); });
        form = std::make_unique<TForm1>();
        form->doCreate();
        form->Show();
        catalogue::setResolutionHold([gate = gate](std::int32_t csidl) { gate->hold(csidl); });
        // Every text the path box shows, and what the value label held when it came.
        const auto edit1Change = form->Edit1->OnChange;
        form->Edit1->OnChange = [this, edit1Change](framework::TObject *sender) {
            pathBoxTexts.push_back(form->Edit1->Text());
            labelAtPathBoxWrite.push_back(form->Label1->Caption());
            edit1Change(sender);
        };
    }
    void TearDown() override
    {
        catalogue::setResolutionHold(nullptr);
        for (const std::int32_t csidl : {kProfile, kCommonAppData})
            gate->letThrough(csidl); // the workers left behind finish
        form.reset();
        application->setErrorBoxPresenter(nullptr);
    }

    void choose(const std::string &name)
    {
        const int index = form->ComboBox1->indexOf(name);
        ASSERT_GE(index, 0) << name;
        form->ComboBox1->nativeItemPicked(index);
    }
    void hold(std::int32_t csidl)
    {
        const std::lock_guard lock(gate->mutex);
        gate->held.insert(csidl);
    }
    headless::ApplicationPeer &peer() { return static_cast<headless::ApplicationPeer &>(application->peer()); }
    // Lets the window run for a while, as the message loop would.
    void runMessages(std::chrono::milliseconds howLong)
    {
        const auto until = std::chrono::steady_clock::now() + howLong;
        while (std::chrono::steady_clock::now() < until)
            application->waitForMessages();
    }

    int argc = 1;
    char programName[16] = "vireldo";
    char *argv[2] = {programName, nullptr};
    std::unique_ptr<framework::TApplication> application = std::make_unique<framework::TApplication>(argc, argv);
    std::unique_ptr<TForm1> form;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::vector<std::string> boxes;
    std::vector<std::string> pathBoxTexts;
    std::vector<std::string> labelAtPathBoxWrite;
};

} // namespace

TEST_F(SlowShell, TheWindowRunsWhileTheShellIsAskedAndTheAnswerIsWrittenInTheUsualOrder)
{
    const std::string labelBefore = form->Label1->Caption();
    const std::string pathBefore = form->Edit1->Text();
    hold(kProfile);
    bool ranWhileWaiting = false;
    application->post([&] {
        gate->waitUntilAsked(kProfile);
        ranWhileWaiting = true;
        // Nothing is written before the answer: the old path and number, the busy pointer.
        EXPECT_EQ(form->ComboBox1->Text(), "CSIDL_PROFILE");
        EXPECT_EQ(form->Edit1->Text(), pathBefore);
        EXPECT_EQ(form->Label1->Caption(), labelBefore);
        EXPECT_TRUE(peer().busy);
        gate->letThrough(kProfile);
    });
    choose("CSIDL_PROFILE");

    EXPECT_TRUE(ranWhileWaiting);
    EXPECT_FALSE(peer().busy);
    ASSERT_EQ(pathBoxTexts.size(), 1u);
    EXPECT_EQ(pathBoxTexts[0], form->folderPath());
    EXPECT_FALSE(form->folderPath().empty());
    EXPECT_EQ(labelAtPathBoxWrite[0], labelBefore); // the path box first, the number after
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_EQ(form->Label1->Caption(), "$28 / 40");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The first choice's answer comes before the second's, after it, or never: whichever, only the
// second is shown, and the first's path never reaches the path box.
struct LaterChoiceCase {
    const char *name;
    bool secondHeld;        // the second choice waits too
    bool firstAnswersFirst; // the first's answer comes while the second waits
};

class ALaterChoice : public SlowShell, public ::testing::WithParamInterface<LaterChoiceCase>
{
};

TEST_P(ALaterChoice, TakesTheWaitingOnesPlace)
{
    const LaterChoiceCase &c = GetParam();
    hold(kProfile);
    if (c.secondHeld)
        hold(kCommonAppData);
    application->post([&] {
        gate->waitUntilAsked(kProfile);
        if (c.secondHeld) {
            application->post([&] {
                gate->waitUntilAsked(kCommonAppData);
                if (c.firstAnswersFirst) {
                    gate->letThrough(kProfile);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                gate->letThrough(kCommonAppData);
            });
        }
        choose("CSIDL_COMMON_APPDATA"); // runs inside the first choice's wait
    });
    choose("CSIDL_PROFILE");
    gate->letThrough(kProfile);
    runMessages(std::chrono::milliseconds(100)); // a late answer finds nobody

    EXPECT_EQ(form->ComboBox1->Text(), "CSIDL_COMMON_APPDATA");
    EXPECT_EQ(form->Label1->Caption(), "$23 / 35");
    ASSERT_EQ(pathBoxTexts.size(), 1u);
    EXPECT_EQ(pathBoxTexts[0], form->folderPath());
    EXPECT_EQ(form->Edit1->Text(), form->folderPath());
    EXPECT_TRUE(form->Panel2->Visible());
    EXPECT_FALSE(peer().busy);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ALaterChoice,
                         ::testing::Values(LaterChoiceCase{"theFirstNeverAnswers", false, false},
                                           LaterChoiceCase{"theFirstAnswersWhileTheSecondWaits", true, true},
                                           LaterChoiceCase{"theFirstAnswersAfterTheSecond", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SlowShell, ClosingTheWindowEndsTheWaitWithNothingWritten)
{
    const std::string labelBefore = form->Label1->Caption();
    const std::string pathBefore = form->Edit1->Text();
    hold(kProfile); // for good: the disk never answers
    application->post([&] {
        gate->waitUntilAsked(kProfile);
        peer().quit = true;
    });
    const auto start = std::chrono::steady_clock::now();
    choose("CSIDL_PROFILE");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(pathBoxTexts.empty());
    EXPECT_EQ(form->Edit1->Text(), pathBefore);
    EXPECT_EQ(form->Label1->Caption(), labelBefore);
    EXPECT_FALSE(peer().busy);
    peer().quit = false;
}
