// How long the tree's reads wait on the GUI thread before their answers come later: long enough
// that a folder which reads at the usual speed of this system's namespace shows at once, short
// enough that a slow or hung one never freezes the window for long.
#pragma once

namespace framework {

int treeReadWaitMs();

} // namespace framework
