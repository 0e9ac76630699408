// A temporary folder on another file system than the temporary folder (/dev/shm), for moves
// that must copy; path() is empty when this machine has none. Removing it at the end also takes
// folders a test made read-only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class OtherDeviceFolder
{
public:
    OtherDeviceFolder()
    {
        struct stat shm, tmp;
        if (::stat("/dev/shm", &shm) != 0 || ::stat(std::filesystem::temp_directory_path().c_str(), &tmp) != 0
            || shm.st_dev == tmp.st_dev || ::access("/dev/shm", W_OK) != 0)
            return;
        std::string pattern = "/dev/shm/vireldo-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~OtherDeviceFolder()
    {
        std::error_code ignored;
        if (path_.empty())
            return;
        for (auto &entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored))
                ::chmod(entry.path().c_str(), 0700);
        std::filesystem::remove_all(path_, ignored);
    }
    OtherDeviceFolder(const OtherDeviceFolder &) = delete;
    OtherDeviceFolder &operator=(const OtherDeviceFolder &) = delete;

    const std::string &path() const { return path_; }

private:
    std::string path_;
};

} // namespace testsupport
