/*
 * Converts by way of UTF-16, the form Windows converts every code page through; where the ANSI
 * code page is already UTF-8 the bytes are simply copied.
 */
#include "framework/SystemText.h"

#include <windows.h>

namespace framework {

std::string systemText(std::u8string_view utf8)
{
    // MultiByteToWideChar fails on a length of zero.
    if (utf8.empty())
        return {};
    const auto *bytes = reinterpret_cast<const char *>(utf8.data());
    const int length = static_cast<int>(utf8.size());
    if (GetACP() == CP_UTF8)
        return std::string(bytes, utf8.size());
    // Each conversion runs twice, first without a buffer to learn the size.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, bytes, length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, length, wide.data(), wideLength);
    const int narrowLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, narrow.data(), narrowLength, nullptr, nullptr);
    return narrow;
}

} // namespace framework
