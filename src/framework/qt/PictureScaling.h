// Scaling a picture down for an image box without blowing it up to 32 bits per pixel first.
#pragma once

#include <QImage>
#include <QSize>

namespace framework {

// The size a picture takes in a box: scaled down to fit with its proportions kept when it is
// larger than the box, its own size when it fits.
QSize proportionalSize(const QSize &picture, const QSize &box);

// The picture at the given size. A 1-bit picture is box-filtered straight from its bits into
// an 8-bit coverage image (a few KiB for a footer logo instead of a 32-bit copy of the whole
// bitmap); with transparentWhite its white pixels become see-through and its black strokes
// keep smooth edges. Other pictures go through QImage::scaled.
QImage scaledPicture(const QImage &picture, const QSize &size, bool transparentWhite);

} // namespace framework
