// Moving an item to the Recycle Bin, from where the user can restore it. Never a deletion: an
// item the bin cannot take stays where it is. Windows only (Linux: Trash.h).
#pragma once

#include "shell/ItemIdList.h"

#include <string>

namespace shell {

// Moves the item to the Recycle Bin. Empty on success; else why not, and the item is untouched.
// - Through the shell's IFileOperation where the system has it (Windows 8 and later: a step
//   the shell announces as a deletion rather than a recycling is vetoed).
// - Where it has none that works (Wine 8), through SHFileOperationW with FOF_ALLOWUNDO, which
//   Wine turns into a move to the freedesktop trash of its HOME. When that move fails (no usable
//   trash, a folder on another file system than the trash) Wine asks whether to delete instead;
//   FOF_WANTNUKEWARNING makes it ask even though FOF_NOCONFIRMATION spares the other question,
//   and a DialogRefusal makes the question fail to appear, which Wine takes as "no".
std::string moveToRecycleBin(const ItemIdList &item);

} // namespace shell
