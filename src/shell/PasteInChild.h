// A paste (shell::pastePaths) done by a child process of its own where the system has them
// (Linux), so that the program itself never holds a file open on the target: a process cannot
// end while a file of its is open on a file system that does not answer (the kernel flushes each
// open file as the process ends, and waits for the answer), so a paste stuck in a write into a hung
// disk or share would keep the program from ending long after its window has gone.
//
// The caller's thread hears the child's progress through a pipe and tells control.observer of
// each report, and gives the child the cancel (SIGTERM) when control.cancel is set. The child
// also takes the cancel when the thread that started it ends (the program's end among others):
// it stops as a paste stops on a cancel, once the call it is in returns, and takes its partial
// item away. The caller returns once the child has told the outcome and closed its end; a child
// that is still ending (its last call held) is reaped by a worker. Where no child can be made,
// the paste runs on the caller's thread instead.
//
// lockstep: the child waits after each report until the observer has returned (tests hold a
// paste at a point so). Else it goes on while the report is on its way.
// Windows (PasteInChild_win32.cpp): the paste runs on the caller's thread.
#pragma once

#include "shell/Paste.h"

namespace shell {

PasteOutcome pastePathsInChild(const std::vector<std::string> &sourcePaths, const std::string &targetFolder,
                               PasteMode mode, const PasteControl &control, bool lockstep = false);

} // namespace shell
