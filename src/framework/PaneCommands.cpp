#include "framework/PaneCommands.h"

#include "framework/Peers.h"
#include "framework/TApplication.h"
#include "framework/TControl.h"
#include "framework/TaskRunner.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace framework {
namespace {

PaneMenu::QuestionRunner &questionRunner()
{
    static PaneMenu::QuestionRunner runner;
    return runner;
}

// A question stuck on a hung disk keeps its thread; the next menu's starts another.
void askOnWorker(std::function<void()> question)
{
    if (const PaneMenu::QuestionRunner &runner = questionRunner()) {
        runner(std::move(question));
        return;
    }
    static TaskRunner workers(4);
    workers.post(std::move(question));
}

void showError(const std::string &error)
{
    if (error.empty())
        return;
    if (TApplication *application = TApplication::instance())
        application->showErrorBox(error);
}

// After any other command of the system's the pane's folder may have changed (a shell
// extension's command as much as a delete).
bool changesTheFolder(shell::CommandRole role)
{
    return role != shell::CommandRole::Open;
}

void call(const std::function<void()> &function)
{
    if (function)
        function();
}

shell::ItemCommandFacts factsNow(bool extended)
{
    shell::ItemCommandFacts facts;
    const DesktopCommands *desktop = backend::desktopCommands();
    facts.clipboardHoldsFiles = desktop && desktop->clipboardHoldsFiles();
    facts.extended = extended;
    return facts;
}

// The pane's part of role; true when nothing is left for the system.
bool carriedOutByPane(shell::CommandRole role, TWinControl &pane, const PaneCommandTarget &target,
                      const PaneCommandHost &host)
{
    switch (role) {
    case shell::CommandRole::Rename:
        call(host.startRename);
        return true;
    case shell::CommandRole::Open:
        if (target.items.size() == 1 && target.firstIsFolder && host.openFolder) {
            host.openFolder(target.items.front());
            return true;
        }
        break;
    default:
        break;
    }
    DesktopCommands *desktop = backend::desktopCommands();
    return desktop && desktop->carryOut(role, target.items, pane, host.refresh);
}

void reportOutcome(shell::CommandRole role, const shell::CommandOutcome &outcome, const PaneCommandHost &host)
{
    if (outcome.ran && changesTheFolder(role))
        call(host.refresh);
    showError(outcome.error);
}

} // namespace

struct PaneMenu::Answer {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<shell::ItemCommandAnswers> answers;
};

PaneMenu::PaneMenu(TWinControl &pane, PaneCommandTarget target, PaneCommandHost host, bool extended)
    : pane_(pane)
    , target_(std::move(target))
    , host_(std::move(host))
    , commands_(shell::ItemCommands::forItems(target_.items, factsNow(extended), pane.Handle()))
{
    if (!commands_)
        return;
    std::function<shell::ItemCommandAnswers()> question = commands_->diskQuestion();
    if (!question)
        return;
    waiting_ = true;
    answer_ = std::make_shared<Answer>();
    askOnWorker([question = std::move(question), answer = answer_, token = lifetime_.token(), this] {
        shell::ItemCommandAnswers answers;
        try {
            answers = question();
        } catch (const std::exception &) {
            // nothing known: the entries stay disabled
        }
        {
            const std::lock_guard lock(answer->mutex);
            answer->answers = std::move(answers);
        }
        answer->arrived.notify_all();
        answerOnGuiThread(token, [this] { takeReadyAnswer(); });
    });
}

bool PaneMenu::takeReadyAnswer()
{
    if (!waiting_ || !answer_)
        return false;
    std::optional<shell::ItemCommandAnswers> answers;
    {
        const std::lock_guard lock(answer_->mutex);
        answers.swap(answer_->answers);
    }
    if (!answers)
        return false;
    waiting_ = false;
    commands_->takeAnswers(*answers);
    const std::function<void()> changed = changed_; // it may set another
    call(changed);
    return true;
}

PaneMenu::~PaneMenu() = default;

const std::vector<shell::ItemCommandEntry> &PaneMenu::entries() const
{
    static const std::vector<shell::ItemCommandEntry> none;
    return commands_ ? commands_->entries() : none;
}

void PaneMenu::choose(unsigned id, TPoint screenAt)
{
    const shell::ItemCommandEntry *entry = commands_ ? commands_->entry(id) : nullptr;
    if (!entry || !entry->enabled || entry->separator)
        return;
    const shell::CommandRole role = entry->role;
    if (carriedOutByPane(role, pane_, target_, host_))
        return;
    reportOutcome(role, commands_->run(id, true, screenAt.X, screenAt.Y), host_);
}

bool PaneMenu::awaitAnswer(std::chrono::milliseconds limit)
{
    if (!waiting_ || !answer_)
        return false;
    {
        std::unique_lock lock(answer_->mutex);
        answer_->arrived.wait_for(lock, limit, [this] { return answer_->answers.has_value(); });
    }
    return takeReadyAnswer();
}

void PaneMenu::setQuestionRunner(QuestionRunner runner)
{
    questionRunner() = std::move(runner);
}

void showPaneMenu(TWinControl &pane, PaneCommandTarget target, PaneCommandHost host, TPoint screenAt, bool extended)
{
    if (target.items.empty())
        return;
    PaneMenu menu(pane, std::move(target), std::move(host), extended);
    if (menu.empty())
        return;
    menu.awaitAnswer(kDiskAnswerWait);
    // The command runs after the menu has closed, so that a dialog it opens is not stacked on it.
    const unsigned chosen = backend::showCommandMenu(pane, menu, screenAt);
    menu.choose(chosen, screenAt);
}

void PaneMenu::runKey(shell::CommandRole role, bool evenIfNot)
{
    if (!commands_ || (!evenIfNot && !commands_->applies(role)))
        return;
    if (carriedOutByPane(role, pane_, target_, host_))
        return;
    reportOutcome(role, commands_->runRole(role), host_);
}

void runPaneKey(TWinControl &pane, shell::CommandRole role, PaneCommandTarget target, PaneCommandHost host,
                std::unique_ptr<PaneMenu> &pending)
{
    pending.reset();
    if (target.items.empty())
        return;
    const bool oneItem = target.items.size() == 1;
    auto commands = std::make_unique<PaneMenu>(pane, std::move(target), std::move(host));
    if (commands->empty())
        return;
    const DesktopCommands *desktop = backend::desktopCommands();
    const bool pasteAnyway = role == shell::CommandRole::Paste && oneItem && desktop && desktop->clipboardHoldsFiles();
    commands->awaitAnswer(kDiskAnswerWait);
    if (!commands->waitingForDisk()) {
        commands->runKey(role, pasteAnyway);
        return;
    }
    PaneMenu &waiting = *commands;
    waiting.setChanged([&waiting, role, pasteAnyway] { waiting.runKey(role, pasteAnyway); });
    pending = std::move(commands);
}

shell::CommandRole commandRoleOf(TItemCommand command)
{
    switch (command) {
    case TItemCommand::Copy: return shell::CommandRole::Copy;
    case TItemCommand::Cut: return shell::CommandRole::Cut;
    case TItemCommand::Paste: return shell::CommandRole::Paste;
    case TItemCommand::MoveToTrash: return shell::CommandRole::MoveToTrash;
    }
    return shell::CommandRole::Copy;
}

} // namespace framework
