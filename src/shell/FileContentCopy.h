// The content of one regular file copied into another, as cheaply as the file system allows:
// a clone that shares the blocks where it can (FICLONE), else the data extents alone
// (SEEK_DATA / SEEK_HOLE), each through copy_file_range or, where that is refused, read and
// write. Holes stay holes, so a sparse file stays sparse and costs only what it holds.
#pragma once

#include <cstdint>
#include <functional>

namespace shell {

// What copyFileContent returns when cancelled() said yes between two chunks.
constexpr int kFileCopyCancelled = -1; // not an errno value

// Copies all of `from` (open for reading, a regular file) into `to` (open for writing, empty),
// and gives `to` the size of `from` as it was when the copy began. cancelled() is asked before
// each chunk of at most a MiB; progressed(bytes) hears of every chunk copied or hole skipped, so
// their sum is the file's size when the copy completes. Returns 0, the errno of the first
// failure, or kFileCopyCancelled; on anything but 0 `to` holds a part of the content and the
// caller removes it. A file that changes while it is copied gives a copy of some state of it.
int copyFileContent(int from, int to, const std::function<bool()> &cancelled,
                    const std::function<void(std::uint64_t)> &progressed);

} // namespace shell
