#include "catalogue/FolderCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FolderCatalogue, HoldsFortyFourDistinctNamesAndNumbersInRange)
{
    std::set<std::string> names;
    std::set<int> numbers;
    for (const auto &entry : catalogue::kFolderCatalogue) {
        names.insert(entry.name);
        numbers.insert(entry.csidl);
        EXPECT_GE(entry.csidl, 0) << entry.name;
        EXPECT_LE(entry.csidl, 48) << entry.name;
    }
    EXPECT_EQ(names.size(), 44u);
    EXPECT_EQ(numbers.size(), 44u);
    EXPECT_STREQ(catalogue::kFolderCatalogue.front().name, "CSIDL_ADMINTOOLS");
    EXPECT_STREQ(catalogue::kFolderCatalogue.back().name, "CSIDL_HISTORY");
}

TEST(FolderCatalogue, FormatsTheNumberInHexAndDecimal)
{
    const std::pair<int, const char *> cases[] = {
        {48, "$30 / 48"}, {0, "$00 / 0"}, {10, "$0A / 10"}, {36, "$24 / 36"}, {255, "$FF / 255"}, {256, "$100 / 256"},
    };
    for (const auto &[number, text] : cases)
        EXPECT_EQ(catalogue::formatFolderNumber(number), text);
}

} // namespace
