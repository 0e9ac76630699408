// Every test run gets a home of its own: on Linux HOME and the XDG folders point into a fresh
// temporary folder, removed when the run ends. Under Wine the runner (cmake/toolchains/wine-run)
// gives each build a private prefix and HOME already, so nothing is changed there.
#pragma once

#include <string>

namespace testsupport {

class TestHome
{
public:
    TestHome();  // creates the folder and points the environment at it
    ~TestHome(); // removes it
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    // False when the temporary folder could not be made; the run must not go on then.
    bool valid() const { return valid_; }
    const std::string &root() const { return root_; }

private:
    bool valid_ = false;
    std::string root_;
};

} // namespace testsupport
