/*
 * Creates a uniquely named home and points HOME and the XDG variables into it for this process and
 * its children.
 */
#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

TestHome::TestHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vireldo-test-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    root_ = pattern;
    ::setenv("HOME", root_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ + "/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (root_ + "/.local/state").c_str(), 1);
    const std::string runtime = root_ + "/.runtime";
    // Only the runtime folder is made here, open to its owner alone; valid_ turns true just when
    // that worked.
    valid_ = ::mkdir(runtime.c_str(), 0700) == 0;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TestHome::~TestHome()
{
    // When mkdtemp failed, root_ is empty and nothing is removed.
    std::error_code ignored;
    if (!root_.empty())
        std::filesystem::remove_all(root_, ignored);
}

} // namespace testsupport
