// The framework's alignment: the client area is shared out to the aligned children, top ones
// from the top, bottom ones from the bottom, left and right ones in the space between, and the
// client one gets the rest; each kind in the order in which the children were aligned. Hidden
// children take no space; children with no alignment keep their own place.
#pragma once

#include "framework/Types.h"

#include <vector>

namespace framework {

struct AlignedChild {
    TAlign align = TAlign::alNone;
    bool visible = true;
    TRect bounds; // as it stands: an aligned child keeps its height (top, bottom) or width (left, right)
};

// The bounds every child gets inside the client rectangle, in the order given (the order of
// alignment). Children that are hidden or not aligned keep theirs.
std::vector<TRect> alignedBounds(const TRect &client, const std::vector<AlignedChild> &children);

} // namespace framework
