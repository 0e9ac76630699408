#include "shell/FolderTrail.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using shell::FolderTrail;

// Where a watched folder a/b/c stands after another program changed the way to it.
TEST(FolderTrail, FindsTheFolderAfterItOrAFolderAboveTookANewNameAndTheNearestFolderLeftElse)
{
    const struct {
        const char *what;
        std::function<void(const testsupport::TempTree &)> change;
        FolderTrail::Where::Kind kind;
        const char *path; // relative to the temporary root
    } cases[] = {
        {"nothing changed", [](const auto &) {}, FolderTrail::Where::Same, "a/b/c"},
        {"a sibling came", [](const auto &t) { t.mkdir("a/b/d"); }, FolderTrail::Where::Same, "a/b/c"},
        {"renamed", [](const auto &t) { std::filesystem::rename(t.path("a/b/c"), t.path("a/b/c2")); },
         FolderTrail::Where::Renamed, "a/b/c2"},
        {"a folder above renamed", [](const auto &t) { std::filesystem::rename(t.path("a"), t.path("a2")); },
         FolderTrail::Where::Renamed, "a2/b/c"},
        {"it and a folder above renamed",
         [](const auto &t) {
             std::filesystem::rename(t.path("a/b/c"), t.path("a/b/c2"));
             std::filesystem::rename(t.path("a/b"), t.path("a/b2"));
         },
         FolderTrail::Where::Renamed, "a/b2/c2"},
        {"deleted", [](const auto &t) { std::filesystem::remove(t.path("a/b/c")); }, FolderTrail::Where::Gone, "a/b"},
        {"deleted with the folder above", [](const auto &t) { std::filesystem::remove_all(t.path("a/b")); },
         FolderTrail::Where::Gone, "a"},
        {"moved to another parent", [](const auto &t) { std::filesystem::rename(t.path("a/b/c"), t.path("other/c")); },
         FolderTrail::Where::Gone, "a/b"},
        {"replaced by a file of its name",
         [](const auto &t) {
             std::filesystem::remove(t.path("a/b/c"));
             t.write("a/b/c");
         },
         FolderTrail::Where::Gone, "a/b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempTree tree;
        tree.mkdir("a/b/c");
        tree.mkdir("other");
        const FolderTrail trail(tree.path("a/b/c"));
        EXPECT_EQ(trail.path(), tree.path("a/b/c"));
        c.change(tree);
        const FolderTrail::Where where = trail.find();
        EXPECT_EQ(where.kind, c.kind);
        EXPECT_EQ(where.path, tree.path(c.path));
    }
}

TEST(FolderTrail, AFolderThatIsNotThereGivesAnEmptyTrail)
{
    testsupport::TempTree tree;
    tree.write("file");
    for (const char *relative : {"missing", "file"}) {
        SCOPED_TRACE(relative);
        const FolderTrail trail(tree.path(relative));
        EXPECT_EQ(trail.path(), "");
        EXPECT_EQ(trail.find().kind, FolderTrail::Where::Gone);
        EXPECT_EQ(trail.find().path, "");
    }
    EXPECT_EQ(FolderTrail("relative/path").find().kind, FolderTrail::Where::Gone);
    EXPECT_EQ(FolderTrail("/").find().kind, FolderTrail::Where::Same);
}
