// The shown order of a listing whose names are not what is shown: on Windows a name is the
// shell's opaque item data and the label is its display name.
#include "shell/SortedFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::FolderListing;
using shell::ItemKind;

namespace {

void add(FolderListing &listing, std::string_view name, std::string_view label, std::uint8_t flags)
{
    listing.entries.push_back({static_cast<std::uint32_t>(listing.names.size()),
                               static_cast<std::uint32_t>(name.size()), ItemKind::Shell, flags});
    listing.names.append(name);
    listing.names.push_back('\0');
    listing.labelSpans.push_back({static_cast<std::uint32_t>(listing.labels.size()),
                                  static_cast<std::uint32_t>(label.size())});
    listing.labels.append(label);
    listing.labels.push_back('\0');
}

std::vector<std::string> shownLabels(const FolderListing &listing)
{
    std::vector<std::string> out;
    for (std::uint32_t i : shell::sortedOrder(listing))
        out.emplace_back(listing.label(i));
    return out;
}

} // namespace

TEST(SortedFolderLabels, OrderFollowsLabelsNotNames)
{
    FolderListing listing;
    // Names sort the other way round from labels, so an order by name shows up at once.
    add(listing, std::string("\x05\x00z", 3), "file10.txt", 0);
    add(listing, std::string("\x04\x00y", 3), "Zeta", shell::IsFolder);
    add(listing, std::string("\x03\x00x", 3), "file9.txt", 0);
    add(listing, std::string("\x02\x00w", 3), "Network", shell::IsFolder | shell::IsShellOrdered);
    add(listing, std::string("\x01\x00v", 3), "alpha", shell::IsFolder);
    add(listing, std::string("\x00\x00u", 3), "Computer", shell::IsFolder | shell::IsShellOrdered);
    // Namespace items in the folder's own order, then folders, then files, each by label.
    EXPECT_EQ(shownLabels(listing),
              (std::vector<std::string>{"Network", "Computer", "alpha", "Zeta", "file9.txt", "file10.txt"}));
}

TEST(SortedFolderLabels, EqualLabelsKeepAStableOrderByName)
{
    // Two printers or two drives may well show under one label; the order must not depend on
    // the order the folder happened to list them in.
    FolderListing a;
    add(a, "id-2", "Printer", 0);
    add(a, "id-1", "Printer", 0);
    FolderListing b;
    add(b, "id-1", "Printer", 0);
    add(b, "id-2", "Printer", 0);
    const std::vector<std::uint32_t> orderA = shell::sortedOrder(a);
    const std::vector<std::uint32_t> orderB = shell::sortedOrder(b);
    EXPECT_EQ(a.name(orderA[0]), "id-1");
    EXPECT_EQ(b.name(orderB[0]), "id-1");
}

TEST(SortedFolderLabels, EntriesWithoutALabelShowTheirName)
{
    // An entry added after the read (a renamed node, say) may come without a label.
    FolderListing listing;
    add(listing, "n1", "b-label", 0);
    listing.entries.push_back({static_cast<std::uint32_t>(listing.names.size()), 6, ItemKind::Shell, 0});
    listing.names.append("a-name");
    listing.names.push_back('\0');
    EXPECT_EQ(listing.label(1), "a-name");
    EXPECT_EQ(shownLabels(listing), (std::vector<std::string>{"a-name", "b-label"}));
}
