/*
 * Checks the POSIX byte layout of an identifier list and the operations built on it. sample()
 * supplies one four-step list, which the tests copy out with toRawCopy(), read back with fromRaw()
 * and take apart with parent(), last() and steps(). A list without steps stands for the desktop,
 * and null or malformed input is expected to come back as that same list rather than as an error.
 */
#include "shell/IdListPtr.h"
#include "shell/ItemIdList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unordered_set>

using shell::ItemIdList;
using shell::ItemKind;

namespace {

ItemIdList sample()
{
    // The length 9 is spelled out because the last name holds a NUL; built from the bare literal
    // it would stop after four bytes.
    return ItemIdList()
        .child(ItemKind::Computer, {})
        .child(ItemKind::Volume, "/")
        .child(ItemKind::FileSystem, "home")
        .child(ItemKind::FileSystem, std::string("odd\xFF\0name", 9));
}

} // namespace

TEST(ItemIdList, WireFormRoundTrip)
{
    const ItemIdList id = sample();
    ASSERT_EQ(id.depth(), 4u);
    // 3 + 0, 3 + 1, 3 + 4, 3 + 9 bytes of steps, and the closing zero size.
    EXPECT_EQ(id.rawSize(), 3u + 4u + 7u + 12u + 2u);
    // A step is two bytes of size, one of kind, then the name. The first step has no name, so its
    // size is 3 and the second starts at offset 3, with its kind at 5 and its name at 6.
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(id.raw());
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[2], static_cast<unsigned char>(ItemKind::Computer));
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(bytes[5], static_cast<unsigned char>(ItemKind::Volume));
    EXPECT_EQ(bytes[6], '/');

    shell::IdListPtr copy(id.toRawCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::memcmp(copy.get(), id.raw(), id.rawSize()), 0);
    const ItemIdList back = ItemIdList::fromRaw(copy.get());
    EXPECT_EQ(back, id);
    EXPECT_EQ(back.last().name, std::string_view("odd\xFF\0name", 9)); // NUL and odd bytes kept

    const ItemIdList desktop;
    EXPECT_TRUE(desktop.isDesktop());
    EXPECT_EQ(desktop.depth(), 0u);
    shell::IdListPtr desktopCopy(desktop.toRawCopy());
    EXPECT_EQ(desktopCopy->mkid.cb, 0);
    EXPECT_TRUE(ItemIdList::fromRaw(desktopCopy.get()).isDesktop());
    EXPECT_TRUE(ItemIdList::fromRaw(nullptr).isDesktop());
}

TEST(ItemIdList, MalformedWireFormIsTheDesktop)
{
    // A step whose size cannot even hold its own header.
    const unsigned char tooShort[] = {2, 0, 1, 0, 0};
    EXPECT_TRUE(ItemIdList::fromRaw(reinterpret_cast<const winapi::ITEMIDLIST *>(tooShort)).isDesktop());
    // A size of 1 does not even cover the two-byte size field.
    const unsigned char one[] = {1, 0, 0, 0};
    EXPECT_TRUE(ItemIdList::fromRaw(reinterpret_cast<const winapi::ITEMIDLIST *>(one)).isDesktop());
}

TEST(ItemIdList, ParentChildAndPrefix)
{
    const ItemIdList id = sample();
    const ItemIdList parent = id.parent();
    EXPECT_EQ(parent.depth(), 3u);
    EXPECT_EQ(parent.last().name, "home");
    EXPECT_EQ(parent.child(id.last().kind, id.last().name), id);
    EXPECT_EQ(ItemIdList().parent(), ItemIdList());
    EXPECT_EQ(id.parent().parent().parent().parent(), ItemIdList());

    EXPECT_TRUE(id.startsWith(id));
    EXPECT_TRUE(id.startsWith(parent));
    EXPECT_TRUE(id.startsWith(ItemIdList()));
    EXPECT_FALSE(parent.startsWith(id));
    // Same leading bytes, but not on a step boundary: "home" is no ancestor of "homework".
    const ItemIdList root = parent.parent();
    const ItemIdList homework = root.child(ItemKind::FileSystem, "homework");
    EXPECT_FALSE(homework.startsWith(parent));
    EXPECT_FALSE(homework.child(ItemKind::FileSystem, "x").startsWith(parent));
    // The kind is part of the identity.
    EXPECT_FALSE(ItemIdList().child(ItemKind::Home, {}) == ItemIdList().child(ItemKind::Trash, {}));

    const auto steps = id.steps();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].kind, ItemKind::FileSystem);
    EXPECT_EQ(steps[2].name, "home");

    // id goes in twice, so equal lists must also hash alike for the count to be 2.
    std::unordered_set<ItemIdList, shell::ItemIdListHash> set{id, parent, id};
    EXPECT_EQ(set.size(), 2u);
}
