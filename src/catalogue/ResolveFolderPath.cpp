#include "app/Unit1.h"

#include "catalogue/FolderResolution.h"

winapi::HRESULT TForm1::ResolveFolderPath(std::int32_t CSIDL)
{
    // The window's handle if it has one already; the shell shows no UI for these calls.
    auto owner = reinterpret_cast<winapi::HWND>(internalWinId());
    return catalogue::resolveFolderPath(owner, CSIDL, FFolderIDList, FFolderPath);
}
