#include "framework/TApplication.h"

#include "framework/Lifetime.h"
#include "framework/Peers.h"
#include "framework/SystemText.h"
#include "framework/TForm.h"
#include "system/MemoryPages.h"

#include <mutex>

namespace framework {
namespace {
TApplication *theApplication = nullptr;
// Held while the application's posting may be used from another thread, and while the
// application ends: a worker that finishes as the window goes posts before the end or not at all.
std::mutex &postingLock()
{
    static std::mutex lock;
    return lock;
}
TApplication *postingTo = nullptr; // under postingLock
} // namespace

TApplication::TApplication(int &argc, char **argv)
{
    theApplication = this;
    // Before any thread of the toolkit's starts allocating: the heap's policy is the program's.
    sys::fixHeapPolicy();
    peer_ = backend::createApplicationPeer(*this, argc, argv);
    title_ = titleFromProgramFile(peer_->programFilePath());
    const std::lock_guard lock(postingLock());
    postingTo = this;
}

TApplication::~TApplication()
{
    {
        const std::lock_guard lock(postingLock());
        postingTo = nullptr;
    }
    peer_.reset();
    theApplication = nullptr;
}

TApplication *TApplication::instance()
{
    return theApplication;
}

std::string TApplication::titleFromProgramFile(std::string_view programFile)
{
    const std::size_t slash = programFile.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? programFile : programFile.substr(slash + 1));
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes, and a leading dot is no extension: "a.tar.gz" gives "a.tar",
    // ".abc" stays.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    // Letters of the Latin alphabet; any other byte (of a longer character) stays as it is.
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

std::string TApplication::errorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared unsigned: the bytes of a non-ASCII letter would be negative in a signed char and
    // miss their dot.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}

void TApplication::handleException(const std::exception &error) noexcept
{
    showErrorBox(error.what());
}

void TApplication::handleCurrentException() noexcept
{
    try {
        // Throws the exception in flight again to sort it by type; with none in flight this would
        // end the program.
        throw;
    } catch (const std::exception &error) {
        handleException(error);
    } catch (...) {
        showErrorBox(systemText(u8"Unbekannter Fehler"));
    }
}

void TApplication::showErrorBox(std::string_view message) noexcept
{
    // Building the text or the presenter may throw, and an exception leaving a noexcept function
    // ends the program.
    try {
        const std::string text = errorBoxText(message);
        if (presenter_)
            presenter_(title_, text);
        else
            peer_->showErrorBox(title_, text);
    } catch (...) {
        // Nothing more can be shown; the program carries on.
    }
}

void TApplication::ProcessMessages()
{
    peer_->processMessages();
}

void TApplication::waitForMessages()
{
    peer_->waitForMessages();
}

bool TApplication::quitRequested() const
{
    return peer_->quitRequested();
}

void TApplication::Run(TForm &mainForm)
{
    peer_->run(mainForm);
}

void TApplication::post(std::function<void()> task)
{
    peer_->post(std::move(task));
}

void answerOnGuiThread(Lifetime::Token token, std::function<void()> task)
{
    const std::lock_guard lock(postingLock());
    if (postingTo) {
        postingTo->post([token = std::move(token), task = std::move(task)] {
            if (token.alive())
                task();
        });
    }
}

void TApplication::beginBusy()
{
    if (busy_++ == 0)
        peer_->setBusyCursor(true);
}

void TApplication::endBusy()
{
    if (--busy_ == 0)
        peer_->setBusyCursor(false);
}

BusyCursor::BusyCursor()
{
    if (TApplication *application = Application())
        application->beginBusy();
}

BusyCursor::~BusyCursor()
{
    if (TApplication *application = Application())
        application->endBusy();
}

} // namespace framework
