// Identifier lists on Windows are the shell's own PIDLs.
#include "shell/IdListPtr.h"
#include "shell/ItemIdList.h"
#include "shell/Namespace.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

using shell::ItemIdList;
using shell::ItemKind;

TEST(ItemIdListWin, StepsAreShellItemIds)
{
    const ItemIdList id = ItemIdList().child(ItemKind::Shell, "abc").child(ItemKind::FileSystem, std::string("\0\xFF", 2));
    // 2 + 3 and 2 + 2 bytes of steps, and the closing zero size; the kind is not stored.
    ASSERT_EQ(id.rawSize(), 5u + 4u + 2u);
    const SHITEMID &first = id.raw()->mkid;
    EXPECT_EQ(first.cb, 5);
    EXPECT_EQ(std::memcmp(first.abID, "abc", 3), 0);
    EXPECT_EQ(ILGetSize(id.raw()), id.rawSize()); // the shell measures it as we do

    const auto steps = id.steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, ItemKind::Shell);
    EXPECT_EQ(steps[0].name, "abc");
    EXPECT_EQ(steps[1].kind, ItemKind::Shell); // whatever kind it was made with
    EXPECT_EQ(steps[1].name, std::string_view("\0\xFF", 2));
    EXPECT_EQ(id.last().name, steps[1].name);
    EXPECT_EQ(id.parent(), ItemIdList().child(ItemKind::Shell, "abc"));
    EXPECT_TRUE(id.startsWith(id.parent()));
    EXPECT_FALSE(ItemIdList().child(ItemKind::Shell, "ab").child(ItemKind::Shell, "c").startsWith(id.parent()));

    // A step shorter than its own size field is malformed.
    const unsigned char malformed[] = {1, 0, 0, 0};
    EXPECT_TRUE(ItemIdList::fromRaw(reinterpret_cast<const ITEMIDLIST *>(malformed)).isDesktop());
}

TEST(ItemIdListWin, ShellListsSurviveTheRoundTripThroughSteps)
{
    testsupport::WinTempFolder temp;
    temp.mkdir("a\\b");
    const auto parsed = shell::Namespace::parsePath(temp.path("a\\b"));
    ASSERT_TRUE(parsed);

    // Rebuilt from its steps, the list is the same bytes, and the shell still reads it.
    ItemIdList rebuilt;
    for (const shell::ItemStep &step : parsed->steps())
        rebuilt = rebuilt.child(step.kind, step.name);
    EXPECT_EQ(rebuilt, *parsed);
    EXPECT_EQ(rebuilt.depth(), parsed->depth());
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(rebuilt.raw(), path));
    EXPECT_EQ(testsupport::narrow(path), temp.path("a\\b"));

    // A copy for the Windows-contract calls is the shell's own kind of memory and list.
    shell::IdListPtr copy(parsed->toRawCopy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(ILIsEqual(copy.get(), parsed->raw()));
    EXPECT_EQ(ItemIdList::fromRaw(copy.get()), *parsed);
    EXPECT_TRUE(ItemIdList().isDesktop());
    EXPECT_EQ(ILGetSize(ItemIdList().raw()), 2u);
}
