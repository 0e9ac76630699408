// Scaling a picture down for an image box straight from its bits, without a 32-bit copy of the
// whole picture first (for the footer's 2369 x 780 logo that copy alone would be 7 MB).
#pragma once

#include "framework/TPicture.h"

namespace framework {

// The size a picture takes in a box: scaled down to fit with its proportions kept when it is
// larger than the box, its own size when it fits. Never 0 on a side of a picture that is not.
TSize proportionalSize(TSize picture, TSize box);

// The picture at the given size, each target pixel the average of the source pixels it covers
// (a box filter), so thin strokes keep smooth edges. With transparentWhite the palette's lighter
// colour is not drawn: each pixel is the darker colour with the coverage as its alpha.
TBitmap32 scaledPicture(const TPicture &picture, TSize size, bool transparentWhite);

} // namespace framework
