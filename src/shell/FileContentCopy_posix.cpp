#include "shell/FileContentCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace shell {
namespace {

constexpr off_t kChunkBytes = off_t(1) << 20;

bool refusedHere(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTTY
           || error == EBADF || error == EPERM;
}

// One extent [at, end) from `from` to the same offsets of `to`. The kernel copies it where it
// can; where it refuses (between some file systems, on some kinds of file), read and write do.
int copyExtent(int from, int to, off_t at, off_t end, bool &kernelCopies, const std::function<bool()> &cancelled,
               const std::function<void(std::uint64_t)> &progressed)
{
    char buffer[128 * 1024];
    while (at < end) {
        if (cancelled())
            return kFileCopyCancelled;
        const off_t want = std::min(kChunkBytes, end - at);
        if (kernelCopies) {
            loff_t in = at;
            loff_t out = at;
            const ssize_t copied = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(want), 0);
            if (copied > 0) {
                at += copied;
                progressed(static_cast<std::uint64_t>(copied));
                continue;
            }
            if (copied == 0)
                return 0; // the file shrank meanwhile
            if (errno == EINTR)
                continue;
            if (!refusedHere(errno))
                return errno;
            kernelCopies = false;
        }
        const ssize_t got = ::pread(from, buffer, static_cast<std::size_t>(std::min<off_t>(want, sizeof buffer)), at);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::pwrite(to, buffer + done, static_cast<std::size_t>(got - done), at + done);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += written;
        }
        at += got;
        progressed(static_cast<std::uint64_t>(got));
    }
    return 0;
}

} // namespace

int copyFileContent(int from, int to, const std::function<bool()> &cancelled,
                    const std::function<void(std::uint64_t)> &progressed)
{
    struct stat st;
    if (::fstat(from, &st) != 0)
        return errno;
    const off_t size = st.st_size;
    if (cancelled())
        return kFileCopyCancelled;
    // A clone shares the blocks, holes and all, and takes no time whatever the size.
    if (size > 0 && ::ioctl(to, FICLONE, from) == 0) {
        progressed(static_cast<std::uint64_t>(size));
        return 0;
    }

    bool kernelCopies = true;
    off_t at = 0;
    while (at < size) {
        off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                data = size; // nothing but a hole from here to the end
            else if (refusedHere(errno))
                data = at; // no word on holes here: all of it counts as data
            else
                return errno;
        }
        data = std::min(data, size);
        if (data > at) { // a hole: nothing to write, the size below keeps it
            progressed(static_cast<std::uint64_t>(data - at));
            at = data;
            if (at == size)
                break;
        }
        off_t hole = ::lseek(from, at, SEEK_HOLE);
        if (hole < 0)
            hole = size;
        hole = std::min(hole, size);
        if (const int error = copyExtent(from, to, at, hole, kernelCopies, cancelled, progressed))
            return error;
        at = hole;
    }
    // The end of the file may be a hole, which nothing above wrote.
    return ::ftruncate(to, size) == 0 ? 0 : errno;
}

} // namespace shell
