/*
 * Makes a uniquely named folder below the system's temporary folder and resolves relative names
 * against it. File writes, links and mode changes made through chmod go through check, so a
 * failure throws and the test stops. The destructor first gives folders their owner rights back,
 * then deletes the whole tree without throwing.
 */
#include "TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace fs = std::filesystem;

namespace {
void check(bool ok, const std::string &what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}
} // namespace

TempTree::TempTree()
{
    std::string pattern = (fs::temp_directory_path() / "vireldo-tree-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root_ = pattern;
}

TempTree::~TempTree()
{
    // Make everything removable again (tests make folders unreadable), then remove it.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_directory follows links, so links are ruled out: chmod would change their target,
        // perhaps outside the tree. The mode changes before increment, which is when the walk
        // descends.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(root_.c_str(), 0700);
    // An unreadable root gave the first walk nothing to visit; its mode is restored by now, so
    // walking again reaches the folders below.
    for (int pass = 0; pass < 3; ++pass) {
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                ::chmod(it->path().c_str(), 0700);
        }
    }
    fs::remove_all(root_, ec);
}

std::string TempTree::path(std::string_view relative) const
{
    return root_ + "/" + std::string(relative);
}

void TempTree::mkdir(std::string_view relative, unsigned mode) const
{
    // Parents get the default mode and just the last folder gets mode; chmod applies it whatever
    // the umask.
    fs::create_directories(path(relative));
    ::chmod(path(relative).c_str(), mode);
}

void TempTree::write(std::string_view relative, std::string_view content) const
{
    const std::string p = path(relative);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "open " + p);
    const ssize_t n = ::write(fd, content.data(), content.size());
    ::close(fd);
    // A short write counts as a failure too.
    check(n == static_cast<ssize_t>(content.size()), "write " + p);
}

void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    check(::symlink(std::string(target).c_str(), path(relative).c_str()) == 0, "symlink");
}

void TempTree::chmod(std::string_view relative, unsigned mode) const
{
    check(::chmod(path(relative).c_str(), mode) == 0, "chmod");
}

} // namespace testsupport
