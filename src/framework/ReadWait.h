// How the tree reads its folders on this system. Off the GUI thread where the namespace's calls
// need nothing of it, waiting there only a moment: long enough that a folder which reads at the
// usual speed shows at once, short enough that a slow or hung one never freezes the window.
#pragma once

namespace framework {

// How long a read waits on the GUI thread before its answer comes later.
int treeReadWaitMs();
// Whether the tree reads on the GUI thread itself, as it is asked (see ReadWait_win32.cpp).
bool treeReadsOnGuiThread();

} // namespace framework
