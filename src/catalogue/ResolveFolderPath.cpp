#include "app/Unit1.h"

#include "catalogue/FolderResolution.h"
#include "framework/AwaitAnswer.h"

using namespace winapi;

winapi::HRESULT TForm1::ResolveFolderPath(std::int32_t CSIDL)
{
    // The window's handle if it has one already; the shell shows no window for these calls.
    const auto owner = reinterpret_cast<winapi::HWND>(Handle());
    // The shell's answer may wait on a disk that does not answer: the window goes on meanwhile,
    // and a choice made then takes this one's place (ListBox1Click tells by FChoice).
    const std::uint64_t choice = FChoice;
    catalogue::FolderAnswer answer;
    const framework::AwaitOutcome outcome = framework::awaitAnswer(
        [owner, CSIDL] { return catalogue::askForFolder(owner, CSIDL); }, answer,
        [this, choice] { return FChoice == choice; });
    if (outcome != framework::AwaitOutcome::Answered)
        return E_UNEXPECTED; // nobody wants it any more: the fields stay as they are
    FFolderIDList = std::move(answer.idList);
    if (answer.status == S_OK)
        FFolderPath = std::move(answer.folderPath);
    return answer.status;
}
