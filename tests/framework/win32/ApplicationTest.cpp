// The application object on Win32: tasks posted from other threads, the message loop and how
// closing the main form ends it, the show states, errors that never cross a window procedure, and
// the error box itself (the system's message box, read and dismissed from another thread).
#include "framework/Exception.h"
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TLabel.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace win32test;
using framework::Application;

namespace {

std::unique_ptr<framework::TForm> makeForm()
{
    auto form = std::make_unique<framework::TForm>();
    form->setCaption("Vireldo");
    form->setClientSize(300, 100);
    return form;
}

// What a message box of this process showed, read from another thread, which then presses OK.
struct SeenBox {
    std::string caption;
    std::string text;
    bool icon = false;
    bool onlyOk = false;
};

HWND findMessageBox()
{
    struct Search {
        DWORD process;
        HWND found;
    } search{GetCurrentProcessId(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto &s = *reinterpret_cast<Search *>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (process == s.process && std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The box shows the system's stop icon in a static control of its own (Windows numbers that
// control 20, Wine 1088: the test looks for it by its style, not its number).
bool stopIconShown(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconA(nullptr, IDI_HAND);
    }
    return false;
}

class BoxReader
{
public:
    BoxReader()
        : thread_([this] {
            for (int i = 0; i < 200 && !stop_; ++i) {
                if (HWND box = findMessageBox()) {
                    seen.caption = textOf(box);
                    seen.text = textOf(GetDlgItem(box, 0xFFFF));
                    seen.icon = stopIconShown(box);
                    seen.onlyOk = GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr;
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    found = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        })
    {
    }
    ~BoxReader()
    {
        stop_ = true;
        thread_.join();
    }

    SeenBox seen;
    std::atomic<bool> found = false;

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace

TEST(ApplicationOnWin32, TasksPostedFromAnyThreadRunInOrderFromThePump)
{
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            Application()->post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the GUI thread handles its messages";
    Application()->ProcessMessages();
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    Application()->ProcessMessages(); // nothing waits: returns at once
}

TEST(ApplicationOnWin32, TheLoopShowsTheMainFormAndEndsAtOnceWhenItIsClosed)
{
    ErrorBoxes boxes;
    auto form = makeForm();
    HWND window = nullptr;
    bool visibleInLoop = false;
    bool ranOnAfterClose = false;
    Application()->post([&] { throw framework::Exception("in a task"); });
    Application()->post([&] {
        window = hwndOf(form.get());
        visibleInLoop = IsWindowVisible(window) != FALSE;
        // Closed from inside a handler that runs the pump: the handler finishes, then the loop ends.
        PostMessageW(window, WM_CLOSE, 0, 0);
        Application()->ProcessMessages();
        ranOnAfterClose = true;
    });
    Application()->post([&] { ADD_FAILURE() << "the loop went on after the close"; });
    // Should the loop not end, the test ends it rather than waiting for ever.
    std::thread watchdog([&] {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        if (window)
            PostMessageW(window, WM_QUIT, 0, 0);
    });
    watchdog.detach();
    Application()->Run(*form);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_TRUE(ranOnAfterClose);
    EXPECT_TRUE(IsWindow(window)) << "the window goes with the form, not with the close";
    ASSERT_EQ(boxes.boxes.size(), 1u) << "an error in a task shows and the loop goes on";
    EXPECT_EQ(boxes.boxes[0].second, "in a task.");
    form.reset();
    EXPECT_FALSE(IsWindow(window));
    Application()->ProcessMessages(); // drops the task that came too late

    bool ranLater = false;
    Application()->post([&] { ranLater = true; });
    Application()->ProcessMessages();
    EXPECT_TRUE(ranLater) << "a task posted after the loop ended runs at the next pump";
}

TEST(ApplicationOnWin32, TheFirstShowTakesTheShowStateAskedFor)
{
    auto plain = makeForm();
    plain->Show(framework::TShowState::Normal);
    pump();
    EXPECT_TRUE(IsWindowVisible(hwndOf(plain.get())));
    EXPECT_FALSE(IsZoomed(hwndOf(plain.get())));
    EXPECT_FALSE(IsIconic(hwndOf(plain.get())));

    auto maximized = makeForm();
    maximized->Show(framework::TShowState::Maximized);
    pump();
    EXPECT_TRUE(IsZoomed(hwndOf(maximized.get())));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GT(maximized->Width(), 300) << "the content follows the maximised window";

    SetActiveWindow(hwndOf(plain.get()));
    pump();
    auto minimized = makeForm();
    minimized->Show(framework::TShowState::MinimizedNoActivate);
    pump();
    EXPECT_TRUE(IsIconic(hwndOf(minimized.get())));
    EXPECT_EQ(GetActiveWindow(), hwndOf(plain.get())) << "shown minimised without taking the activation";
}

TEST(ApplicationOnWin32, AnErrorInAHandlerStopsAtTheWindowProcedureAndShowsInTheErrorBox)
{
    ErrorBoxes boxes;
    auto form = makeForm();
    auto *label = new framework::TLabel(form.get());
    label->setBounds(10, 10, 0, 0);
    label->setCaption("click me");
    int clicks = 0;
    label->OnClick = [&](framework::TObject *) {
        ++clicks;
        throw framework::Exception("Datei fehlt");
    };
    form->Show();
    pump();
    click(hwndOf(label), {2, 2});
    click(hwndOf(label), {2, 2});
    EXPECT_EQ(clicks, 2) << "the window goes on taking clicks";
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0], (std::pair<std::string, std::string>{Application()->Title(), "Datei fehlt."}));
}

TEST(ApplicationOnWin32, TheErrorBoxIsTheSystemsMessageBoxWithTheTitleTheTextAStopIconAndOk)
{
    EXPECT_EQ(Application()->Title(), "test_framework_win32") << "from the program file's name, its first letter as it is";
    const struct {
        const char *message;
        const char *shown;
    } cases[] = {
        {"Datei fehlt", "Datei fehlt."},
        {"Listenindex \xC3\xBC" "berschreitet das Maximum (-1)", "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)"},
    };
    Application()->setErrorBoxPresenter(nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        BoxReader reader;
        framework::runGuarded([&] { throw framework::Exception(c.message); });
        ASSERT_TRUE(reader.found);
        EXPECT_EQ(reader.seen.caption, Application()->Title());
        EXPECT_EQ(reader.seen.text, c.shown);
        EXPECT_TRUE(reader.seen.icon);
        EXPECT_TRUE(reader.seen.onlyOk);
    }
    const ErrorBoxes restore; // back to failing on unexpected boxes when it goes
}
