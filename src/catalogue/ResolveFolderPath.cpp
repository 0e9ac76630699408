#include "app/Unit1.h"

#include "catalogue/FolderResolution.h"

winapi::HRESULT TForm1::ResolveFolderPath(std::int32_t CSIDL)
{
    // The window's handle if it has one already; the shell shows no window for these calls.
    const auto owner = reinterpret_cast<winapi::HWND>(Handle());
    return catalogue::resolveFolderPath(owner, CSIDL, FFolderIDList, FFolderPath);
}
