// Fills a temporary folder with many entries (mostly files, some folders and links) and times,
// with a warm cache, reading the bare names against Namespace::list and hasSubFolders.
#include "shell/Namespace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

template <typename F>
double medianMilliseconds(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::size_t readNamesOnly(const std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    std::size_t n = 0;
    while (const dirent *e = ::readdir(dir))
        n += e->d_name[0] != 0;
    ::closedir(dir);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string root = (std::filesystem::temp_directory_path() / "vireldo-bench-XXXXXX").string();
    if (!::mkdtemp(root.data()))
        return 1;
    char name[64];
    for (int i = 0; i < entries; ++i) {
        std::snprintf(name, sizeof name, "/entry-%07d.txt", i);
        const std::string path = root + name;
        if (i % 100 == 0) {
            ::mkdir(path.c_str(), 0755);
        } else if (i % 100 == 1) {
            ::symlink("entry-0000000.txt", path.c_str());
        } else {
            ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
    }

    const auto folder = shell::Namespace::parsePath(root);
    if (!folder)
        return 1;
    shell::FolderListing listing;
    std::size_t count = 0;
    const double names = medianMilliseconds(7, [&] { count = readNamesOnly(root); });
    const double everything = medianMilliseconds(7, [&] {
        shell::Namespace::list(*folder, shell::ListWhat::Everything, listing);
    });
    const std::size_t listed = listing.size();
    const double foldersOnly = medianMilliseconds(7, [&] {
        shell::Namespace::list(*folder, shell::ListWhat::FoldersOnly, listing);
    });
    const double subFolders = medianMilliseconds(7, [&] { shell::Namespace::hasSubFolders(*folder); });

    std::printf("entries: %d (read %zu, listed %zu, folders+folder links %zu)\n", entries, count - 2, listed,
                listing.size());
    std::printf("readdir names only:        %8.2f ms\n", names);
    std::printf("list Everything:           %8.2f ms\n", everything);
    std::printf("list FoldersOnly:          %8.2f ms\n", foldersOnly);
    std::printf("hasSubFolders:             %8.3f ms\n", subFolders);

    std::filesystem::remove_all(root);
    return 0;
}
