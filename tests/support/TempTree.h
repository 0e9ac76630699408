// A temporary folder that tests fill with the files, folders and links they need.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    const std::string &root() const { return root_; }
    std::string path(std::string_view relative) const; // root + "/" + relative

    void mkdir(std::string_view relative, unsigned mode = 0755) const; // with parents
    void write(std::string_view relative, std::string_view content = {}) const;
    void symlink(std::string_view target, std::string_view relative) const;
    void chmod(std::string_view relative, unsigned mode) const;

private:
    std::string root_;
};

} // namespace testsupport
