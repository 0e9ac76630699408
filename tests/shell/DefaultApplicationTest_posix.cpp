#include "shell/DefaultApplication.h"
#include "shell/Namespace.h"

#include "FileProbes.h"
#include "ScopedEnv.h"
#include "TempTree.h"

#include <gtest/gtest.h>


using testsupport::TempTree;

TEST(DefaultApplication, HandsTheExactPathToXdgOpen)
{
    TempTree bin;
    TempTree files;
    const std::string odd = "caf\xE9 $(touch x) 'quoted' \xFF.txt";
    files.write(odd, "content");
    // A stand-in opener that records its one argument; written to a side file first so the
    // test never reads half of it.
    bin.write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$RECORD.part\"\necho $# >> \"$RECORD.part\"\n"
                          "mv \"$RECORD.part\" \"$RECORD\"\n");
    bin.chmod("xdg-open", 0755);
    const std::string record = bin.path("record");
    const ScopedEnv path("PATH", (bin.root() + ":/usr/bin:/bin").c_str());
    const ScopedEnv recordFile("RECORD", record.c_str());

    const auto item = shell::Namespace::parsePath(files.path(odd));
    ASSERT_TRUE(item);
    EXPECT_EQ(shell::openWithDefaultApplication(*item), "");
    ASSERT_TRUE(testsupport::eventually([&] { return testsupport::fileExists(record); }));
    EXPECT_EQ(testsupport::readFile(record), files.path(odd) + "1\n");
    EXPECT_FALSE(testsupport::fileExists(files.path("x"))); // no shell ever saw the name
}

TEST(DefaultApplication, AMissingOpenerIsAnError)
{
    TempTree empty;
    TempTree files;
    files.write("a.txt");
    std::string error;
    {
        const ScopedEnv path("PATH", empty.root().c_str());
        error = shell::openWithDefaultApplication(*shell::Namespace::parsePath(files.path("a.txt")));
    }
    EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}
