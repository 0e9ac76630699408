// The list's column widths across folders: where each starts, and the user's kept per title.
#include "framework/ColumnWidths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using framework::ColumnWidths;

namespace {

const std::vector<std::string> kFiles = {"Name", "Size", "Type", "Modified"};
const std::vector<int> kFileStarts = {220, 80, 140, 130};
const std::vector<std::string> kVirtual = {"Name", "Type"};
const std::vector<int> kVirtualStarts = {200, 100};

} // namespace

TEST(ColumnWidths, AWidthTheUserGaveFollowsItsTitleIntoOtherFoldersAndBack)
{
    ColumnWidths widths;
    EXPECT_EQ(widths.widthsFor(kFiles, kFileStarts), kFileStarts) << "untouched columns start at their own widths";

    widths.shownBefore({300, 80, 60, 130}); // Name and Type dragged
    EXPECT_EQ(widths.widthsFor(kFiles, kFileStarts), (std::vector<int>{300, 80, 60, 130})) << "the next folder";

    widths.shownBefore({300, 80, 60, 130});
    EXPECT_EQ(widths.widthsFor(kVirtual, kVirtualStarts), (std::vector<int>{300, 60})) << "other columns, same titles";

    widths.shownBefore({300, -1}); // the last one stretched: no telling
    EXPECT_EQ(widths.widthsFor(kFiles, kFileStarts), (std::vector<int>{300, 80, 60, 130})) << "coming back";

    widths.shownBefore({220, 80, 60, 0}); // Name dragged back to where it started, Modified shut
    EXPECT_EQ(widths.widthsFor(kFiles, kFileStarts), (std::vector<int>{220, 80, 60, 0}));
}

TEST(ColumnWidths, OnlyWidthsThatDifferFromTheGivenOnesAreTheUsers)
{
    struct Case {
        const char *what;
        std::vector<int> shown;
        std::vector<int> next; // the widths of kFiles after kVirtual came between
    };
    const Case cases[] = {
        {"nothing changed", {200, 100}, {220, 80, 140, 130}},
        {"fewer shown than given", {250}, {250, 80, 140, 130}},
        {"more shown than given", {200, 120, 999}, {220, 80, 120, 130}},
        {"none known", {-1, -1}, {220, 80, 140, 130}},
    };
    for (const Case &c : cases) {
        ColumnWidths widths;
        widths.widthsFor(kVirtual, kVirtualStarts);
        widths.shownBefore(c.shown);
        EXPECT_EQ(widths.widthsFor(kFiles, kFileStarts), c.next) << c.what;
    }
}

TEST(ColumnWidths, NothingShownYetAndMissingStartWidths)
{
    ColumnWidths widths;
    widths.shownBefore({500, 500}); // before any columns were given: no titles to keep them for
    EXPECT_EQ(widths.widthsFor(kVirtual, {}), (std::vector<int>{0, 0}));
    widths.shownBefore({0, 0});
    EXPECT_EQ(widths.widthsFor(kVirtual, kVirtualStarts), kVirtualStarts) << "0 was given, so 0 is no drag";
}
