#include "shell/PosixFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

bool readSmallFile(const char *path, std::string &text, std::size_t maxBytes)
{
    text.clear();
    // O_NONBLOCK: opening a FIFO someone left in place of the file must not hang us.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    // Files under /proc report size 0, so read until the end rather than trusting st_size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[16384];
    bool ok = true;
    while (text.size() < maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        const std::size_t room = maxBytes - text.size();
        text.append(buffer, static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room);
    }
    ::close(fd);
    return ok;
}

bool isDirectory(const char *path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace shell
