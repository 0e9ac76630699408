// The real vireldo.exe on a folder of many files: every row's name at once, and each file's own
// size and a type in its row once read off the window's thread.
#include "RealProgram.h"
#include "ScenarioTable.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = 20000;
constexpr int kMany = 1500; // more than one block of kept details
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;

std::string manyName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "t%04d.txt", i);
    return name;
}

int manyKilobytes(int i)
{
    return i % 9 + 1; // each row's own, never a neighbour's
}

std::string documents()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder);
    return testsupport::narrow(folder);
}

} // namespace

VIRELDO_SCENARIO(every_row_shows_its_own_size)
{
    testsupport::WinTempFolder many(documents());
    for (int i = 0; i < kMany; ++i)
        many.write(manyName(i), std::string(static_cast<std::size_t>(manyKilobytes(i)) * 1024, 'x'));
    typeIntoSelector(L"CSIDL_PE");
    ASSERT_TRUE(valueLabelReads(L"$05 / 5"));
    const HWND list = controls->list;
    const std::wstring name = leafOf(many.root());
    std::vector<std::wstring> rows;
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        rows = e2e::listRows(*program, list);
        return std::find(rows.begin(), rows.end(), name) != rows.end();
    }, kWaitMs));
    e2e::doubleClickRow(*program, list, static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin()));
    ASSERT_TRUE(RunningProgram::waitFor([&] {
        return e2e::send(list, LVM_GETITEMCOUNT) == kMany
               && rowsAre({e2e::listCellText(*program, list, 0, 0)}, {wide(manyName(0).c_str())});
    }, kWaitMs)) << e2e::send(list, LVM_GETITEMCOUNT) << " rows";

    // End goes to the last row, as a user scrolls there.
    e2e::clickAt(list, e2e::listRowPoint(*program, list, 0));
    e2e::postKey(list, VK_END);
    for (const int row : {0, 1, 1023, 1024, kMany - 1}) {
        SCOPED_TRACE(manyName(row));
        EXPECT_TRUE(rowsAre({e2e::listCellText(*program, list, row, 0)}, {wide(manyName(row).c_str())}));
        const std::wstring want = std::to_wstring(manyKilobytes(row)) + L" KB";
        std::wstring size;
        EXPECT_TRUE(RunningProgram::waitFor([&] {
            size = e2e::listCellText(*program, list, row, kSizeColumn);
            return size == want;
        }, kWaitMs)) << "the size reads " << testsupport::narrow(size) << ", not " << testsupport::narrow(want);
        EXPECT_NE(e2e::listCellText(*program, list, row, kTypeColumn), L"");
    }
}
