// The splitter's figures, for every toolkit's tests. A browsing area of 400 x 100 (a panel whose
// edge leaves 398 x 98 inside): a tree holder of 100 aligned left, a splitter of 3 aligned left
// beside it with MinSize 30, and a list taking the rest. Drags start at a point on the splitter
// and are released where they end; positions are in the splitter's own coordinates.
#pragma once

#include "framework/Types.h"

#include <vector>

namespace sharedcases {

inline constexpr framework::TRect kSplitterArea{0, 0, 400, 100};
inline constexpr int kHolderWidth = 100;
inline constexpr int kSplitterWidth = 3;
inline constexpr int kSplitterMinSize = 30;
inline constexpr framework::TPoint kDragFrom{1, 50};

// One drag of 50 to the right, pressed at kDragFrom: while the button is held only the line
// moves; on release the panes change and the parent lays them out again.
inline constexpr int kLineDragDx = 50;
inline constexpr framework::TRect kLineWhileDragging{151, 1, 3, 98}; // in the area's coordinates
inline constexpr framework::TRect kHolderAfterRelease{1, 1, 150, 98};
inline constexpr framework::TRect kSplitterAfterRelease{151, 1, 3, 98};
inline constexpr framework::TRect kListAfterRelease{154, 1, 245, 98};

// Each drag starts from a holder of 100. The widest the holder gets is 398 - 3 - 30 = 365; a
// width of MinSize or less shuts it.
struct SplitterDragCase {
    int dx;
    int width; // the holder's width after the release; the splitter then stands at 1 + width
};
inline const std::vector<SplitterDragCase> kSplitterDragCases = {
    {-69, 31}, {-70, 0}, {-90, 0}, {-300, 0}, {0, 100}, {265, 365}, {264, 364}, {900, 365},
};
inline constexpr int kListMinimumWidth = 30;

// Escape during a drag of this far leaves everything as it was.
inline constexpr int kEscapedDragDx = 79;

// A shut holder opens again from the parent's left edge.
inline constexpr int kShutDragDx = -90;
inline constexpr int kReopenDragDx = 120;

} // namespace sharedcases
