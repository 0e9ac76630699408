// What the system itself says for a Win32 error, asked of it here and not through the program:
// FormatMessageW's text in the user's language, the line end and the closing full stop left
// out, as an error box adds its own.
#pragma once

#include "WinTempFolder.h"

#include <windows.h>

#include <string>

inline std::string systemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, HRESULT_FROM_WIN32(error), 0, reinterpret_cast<wchar_t *>(&text), 0,
                                        nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text)
        LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (!message.empty() && message.back() == L'.')
        message.pop_back();
    return testsupport::narrow(message);
}
