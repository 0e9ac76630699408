#include "framework/win32/ColumnStartWidth.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace framework::win32 {
namespace {

constexpr int kNameChars = 30;
// Beside the text: the header's margins round a heading, the list's round a cell's text.
constexpr int kHeadingMargins = 16;
constexpr int kCellMargins = 12;

int textWidth(HDC dc, const std::wstring &text)
{
    SIZE size{0, 0};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring typeName(const wchar_t *path, DWORD attributes)
{
    SHFILEINFOW info{};
    // By the name alone: the system's registered types, no disk.
    if (!SHGetFileInfoW(path, attributes, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME))
        return {};
    return info.szTypeName;
}

std::wstring sampleDate()
{
    SYSTEMTIME wide{};
    wide.wYear = 2000;
    wide.wMonth = 12;
    wide.wDay = 28;
    wide.wHour = 22;
    wide.wMinute = 58;
    wide.wSecond = 58;
    wchar_t date[80] = L"";
    wchar_t time[80] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &wide, nullptr, date, 80);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &wide, nullptr, time, 80);
    return std::wstring(date) + L" " + time;
}

std::wstring sampleSize()
{
    wchar_t text[64] = L"";
    StrFormatKBSizeW(999'999'999, text, 64);
    return text;
}

} // namespace

int columnStartWidth(HDC dc, int dpi, const ShellColumn &column)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int averageChar = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : MulDiv(6, dpi, 96);
    const int cellMargins = MulDiv(kCellMargins, dpi, 96);
    int content = 0;
    switch (column.content) {
    case ColumnContent::Name:
        content = GetSystemMetrics(SM_CXSMICON) + kNameChars * averageChar; // the system's image list
        break;
    case ColumnContent::Size:
        content = textWidth(dc, sampleSize());
        break;
    case ColumnContent::Type:
        content = textWidth(dc, typeName(L"folder", FILE_ATTRIBUTE_DIRECTORY));
        for (const wchar_t *file : {L"letter.txt", L"setup.exe", L"library.dll", L"settings.ini"})
            content = std::max(content, textWidth(dc, typeName(file, FILE_ATTRIBUTE_NORMAL)));
        break;
    case ColumnContent::Date:
        content = textWidth(dc, sampleDate());
        break;
    case ColumnContent::Other:
        break;
    }
    const int heading = textWidth(dc, column.title) + MulDiv(kHeadingMargins, dpi, 96);
    return std::max({column.widthInChars * averageChar, heading, content > 0 ? content + cellMargins : 0});
}

} // namespace framework::win32
