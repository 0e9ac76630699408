#include "BenchFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

bool touch(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

long generateFolder(const std::string &folder, long count, std::uint32_t seed)
{
    if (::mkdir(folder.c_str(), 0755) != 0) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), std::strerror(errno));
        return -1;
    }
    std::mt19937 random(seed);
    // Numbers in random order, so that the order on disk says nothing about the sorted one.
    std::vector<long> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0L);
    std::shuffle(numbers.begin(), numbers.end(), random);
    const char *extensions[] = {".txt", ".png", ".jpg", ".pdf", ".cpp", ".tar.gz", ".mp3", ""};
    long made = 0;
    for (long number : numbers) {
        const unsigned kind = random() % 100;
        const std::string path = folder + "/";
        bool ok;
        if (kind == 0) {
            ok = ::mkdir((path + "Folder " + std::to_string(number)).c_str(), 0755) == 0;
        } else if (kind == 1) {
            ok = touch(path + ".hidden-" + std::to_string(number));
        } else {
            const char *prefix = (random() % 4 == 0) ? "File-" : "file-";
            ok = touch(path + prefix + std::to_string(number) + extensions[random() % 8]);
        }
        made += ok ? 1 : 0;
    }
    const std::string at = folder + "/";
    struct Link {
        const char *target;
        const char *name;
    };
    const Link links[] = {
        {"file-1.txt", "link-good-file"}, {".", "link-good-folder"},   {"missing-target", "link-dangling"},
        {"/nowhere/at/all", "link-dangling-abs"}, {"link-loop-b", "link-loop-a"}, {"link-loop-a", "link-loop-b"},
        {"link-self", "link-self"},
    };
    for (const Link &link : links)
        made += ::symlink(link.target, (at + link.name).c_str()) == 0 ? 1 : 0;
    for (int i = 0; i < 5; ++i) {
        made += touch(at + "bad-\xff" + std::to_string(i) + ".txt") ? 1 : 0; // not UTF-8
        made += touch(at + "caf\xe9-" + std::to_string(i)) ? 1 : 0;          // Latin-1
    }
    return made;
}

} // namespace bench
