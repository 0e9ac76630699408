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
        OrderCase{"names that are not UTF-8 still order", {"b\xff", "a\xfe", "a"}, {"a", "a\xfe", "b\xff"}},
        OrderCase{"keys twice as long as their names (lone digits)",
                  {"1a2b3c4d5e6f7g8h9", "1a2b3c4d5e6f7g8h10", "1a2b3c4d5e6f7g8h8", "1a2b3c4d5e6f7g8h"},
                  {"1a2b3c4d5e6f7g8h", "1a2b3c4d5e6f7g8h8", "1a2b3c4d5e6f7g8h9", "1a2b3c4d5e6f7g8h10"}}));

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

TEST(NameOrderTest, TwoThreadsGiveTheOneThreadOrder)
{
    // Big folders are sorted in two halves side by side and merged: whatever lands in which
    // half, the order must be the one a single sort gives. Virtual items, folders and files
    // are spread over both halves, and the names meet every step of the comparison (prefix,
    // key, label bytes, raw bytes, equal labels).
    const char *stems[] = {"file", "File", "FILE", "f\xc3\xb6le", "F\xc3\x96LE", "file\xff", "file\xfe", "x", "",
                           "verylongcommonprefix-", "caf\xe9", "\xd0\x96ile", "\xd0\xb6ile"};
    FolderListing listing;
    for (int i = 0; i < 4000; ++i) {
        std::string name = stems[(i * 31) % std::size(stems)];
        if (i % 4 != 3)
            name += std::to_string((i * 7919) % 700); // repeats: names equal but for case and digits
        if (i % 7 == 0)
            name += ".txt";
        if (i % 11 == 0)
            name.insert(0, "00"); // leading zeros aside, equal keys
        if (i % 97 == 0) {
            add(listing, ItemKind::Home, "", shell::IsShellOrdered);
        } else {
            add(listing, ItemKind::FileSystem, name);
            if (i % 13 != 0)
                listing.entries.back().flags = 0; // a file
        }
    }
    for (std::size_t size : {std::size_t(2), std::size_t(3), std::size_t(17), listing.size()}) {
        FolderListing part;
        for (std::size_t i = 0; i < size; ++i) {
            add(part, listing.entries[i].kind, listing.name(i));
            part.entries[i].flags = listing.entries[i].flags;
        }
        const std::vector<std::uint32_t> one = shell::sortedOrder(part, 1);
        EXPECT_EQ(shell::sortedOrder(part, 2), one) << size << " entries";
        EXPECT_EQ(shell::sortedOrder(part), one) << size << " entries";
    }
    // The one-thread order itself: virtual items first as listed, then folders, then files,
    // each in natural order.
    const std::vector<std::uint32_t> order = shell::sortedOrder(listing, 2);
    ASSERT_EQ(order.size(), listing.size());
    auto group = [&](std::uint32_t entry) {
        const std::uint8_t flags = listing.entries[entry].flags;
        return (flags & shell::IsShellOrdered) ? 0 : (flags & shell::IsFolder) ? 1 : 2;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const std::uint32_t a = order[i], b = order[i + 1];
        ASSERT_LE(group(a), group(b)) << i;
        if (group(a) != group(b))
            continue;
        if (group(a) == 0)
            ASSERT_LT(a, b) << i;
        else
            ASSERT_LE(shell::naturalCompare(listing.name(a), listing.name(b)), 0)
                << listing.name(a) << " / " << listing.name(b);
    }
}

} // namespace
