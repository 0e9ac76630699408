// The order of a folder's children in the tree (the list's order, shell/SortedFolder.h).
#include "shell/NaturalCompare.h"
#include "shell/SortedFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::FolderListing;
using shell::ItemKind;

namespace {

void add(FolderListing &listing, ItemKind kind, std::string_view name, std::uint8_t flags = 0)
{
    listing.entries.push_back({static_cast<std::uint32_t>(listing.names.size()),
                               static_cast<std::uint32_t>(name.size()), kind,
                               static_cast<std::uint8_t>(shell::IsFolder | flags)});
    listing.names.append(name);
    listing.names.push_back('\0');
}

std::vector<std::string> sortedNames(const FolderListing &listing)
{
    std::vector<std::string> names;
    for (std::uint32_t i : shell::sortedOrder(listing))
        names.emplace_back(listing.name(i));
    return names;
}

std::vector<std::string> sortedNames(const std::vector<std::string> &input)
{
    FolderListing listing;
    for (const std::string &name : input)
        add(listing, ItemKind::FileSystem, name);
    return sortedNames(listing);
}

struct OrderCase {
    const char *what;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

void PrintTo(const OrderCase &c, std::ostream *out)
{
    *out << c.what;
}

class NameOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(NameOrder, SortsAsPeopleReadNames)
{
    const OrderCase &c = GetParam();
    EXPECT_EQ(sortedNames(c.input), c.expected) << c.what;
    // The single compare agrees with the sort on every pair.
    for (std::size_t i = 0; i + 1 < c.expected.size(); ++i) {
        EXPECT_LT(shell::naturalCompare(c.expected[i], c.expected[i + 1]), 0) << c.expected[i];
        EXPECT_GT(shell::naturalCompare(c.expected[i + 1], c.expected[i]), 0) << c.expected[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameOrder,
    ::testing::Values(
        OrderCase{"digit runs by value", {"file10", "file9", "file1", "file100"}, {"file1", "file9", "file10", "file100"}},
        OrderCase{"case aside, raw bytes break ties", {"b", "a", "B", "A"}, {"A", "a", "B", "b"}},
        OrderCase{"leading zeros aside", {"x1", "x001", "x01", "x2"}, {"x001", "x01", "x1", "x2"}},
        OrderCase{"prefix first", {"abc", "ab", "abcd", "a"}, {"a", "ab", "abc", "abcd"}},
        OrderCase{"long common prefix", {"verylongname20", "verylongname3", "verylongnameb"},
                  {"verylongname3", "verylongname20", "verylongnameb"}},
        OrderCase{"names that are not UTF-8 still order", {"b\xff", "a\xfe", "a"}, {"a", "a\xfe", "b\xff"}}));

TEST(NameOrderTest, VirtualItemsComeFirstInListingOrder)
{
    FolderListing listing;
    add(listing, ItemKind::FileSystem, "zeta");
    add(listing, ItemKind::Trash, "", shell::IsShellOrdered);
    add(listing, ItemKind::Home, "me", shell::IsShellOrdered);
    add(listing, ItemKind::Volume, "/media/usb");
    add(listing, ItemKind::FileSystem, "alpha");
    add(listing, ItemKind::Computer, "", shell::IsShellOrdered);
    // Virtual items (the namespace marks them to keep its order) first, as listed; volumes sort
    // with the folders, like the list has them.
    const std::vector<std::uint32_t> order = shell::sortedOrder(listing);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 5, 3, 4, 0}));
}

TEST(NameOrderTest, ThousandsOfNamesGiveAConsistentTotalOrder)
{
    // A mix that exercises the quick prefix and the full comparison; the result must be sorted
    // under the single compare and keep every name.
    std::vector<std::string> input;
    for (int i = 0; i < 3000; ++i) {
        std::string name = (i % 3 == 0) ? "Folder " : (i % 3 == 1) ? "folder-" : "f\xc3\xb6lder ";
        name += std::to_string((i * 7919) % 1000);
        if (i % 5 == 0)
            name += "b";
        input.push_back(name);
    }
    const std::vector<std::string> out = sortedNames(input);
    ASSERT_EQ(out.size(), input.size());
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        ASSERT_GE(shell::naturalCompare(out[i + 1], out[i]), 0) << out[i] << " / " << out[i + 1];
}

} // namespace
