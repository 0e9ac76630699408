#include "app/Unit1.h"

#include "launch/WebLink.h"
#include "system/ProcessApi.h"

using namespace winapi;

// Serves both the logo and the web address, so Sender plays no part. The click returns as soon
// as the opener runs; a failed start leaves no trace in the window.
void TForm1::Label3Click(TObject *Sender)
{
    (void)Sender;
    std::string errorText;
    RunCommandLine(launch::webLinkCommandLine(), SW_HIDE, false, errorText);
}
