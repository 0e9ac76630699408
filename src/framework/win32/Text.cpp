#include "framework/win32/Text.h"

#include "shell/Utf16.h"
#include "shell/VisibleControls.h"

#include <algorithm>

namespace framework::win32 {

std::wstring wideFromSystem(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength);
    return wide;
}

std::string systemFromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int narrowLength = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, narrow.data(), narrowLength, nullptr, nullptr);
    return narrow;
}

std::wstring shownFromSystem(std::string_view text)
{
    // Through UTF-8, which the escapes are made in: the system's code page need not be UTF-8.
    return wideFromUtf8(shell::shownText(utf8FromWide(wideFromSystem(text))));
}

std::wstring wideFromUtf8(std::string_view text)
{
    return shell::utf16FromUtf8<wchar_t>(text);
}

std::string utf8FromWide(std::wstring_view text)
{
    std::string out;
    shell::appendUtf8(text.data(), text.size(), out);
    return out;
}

int systemOffsetOfWide(std::wstring_view wide, int units)
{
    units = std::clamp(units, 0, static_cast<int>(wide.size()));
    // A high surrogate at the end would be converted alone into a replacement character.
    if (units > 0 && units < static_cast<int>(wide.size()) && IS_HIGH_SURROGATE(wide[static_cast<std::size_t>(units - 1)]))
        --units;
    return static_cast<int>(systemFromWide(wide.substr(0, static_cast<std::size_t>(units))).size());
}

int wideOffsetOfSystem(std::string_view text, int bytes)
{
    bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
    // Back up to the start of the character that bytes falls into, so the prefix converts whole.
    const std::wstring whole = wideFromSystem(text);
    int units = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::size_t length = IS_HIGH_SURROGATE(whole[i]) && i + 1 < whole.size() ? 2 : 1;
        const int end = systemOffsetOfWide(whole, static_cast<int>(i + length));
        if (end > bytes)
            break;
        units = static_cast<int>(i + length);
        i += length - 1;
    }
    return units;
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

} // namespace framework::win32
