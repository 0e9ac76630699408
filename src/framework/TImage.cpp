/*
 * Draws from a cached copy of the picture: changes drop the copy and tell the peer, and
 * shownPicture() builds it again when next asked.
 */
#include "framework/TImage.h"

#include "framework/Peers.h"
#include "framework/PictureScaling.h"

namespace framework {

TImage::TImage(TWinControl *parent)
    : TControl(parent)
{
    attachPeer(backend::createImagePeer(*this));
}

TImage::~TImage()
{
    destroyPeer();
}

ImagePeer *TImage::imagePeer() const
{
    return static_cast<ImagePeer *>(peer());
}

void TImage::setPicture(const TPicture &picture)
{
    picture_ = picture;
    invalidate();
}

void TImage::setProportional(bool on)
{
    if (on == proportional_)
        return;
    proportional_ = on;
    invalidate();
}

void TImage::setTransparent(bool on)
{
    if (on == transparent_)
        return;
    transparent_ = on;
    invalidate();
}

void TImage::resized()
{
    // Without Proportional the drawn size is the picture's own, whatever the box measures, so the
    // copy stays good.
    if (proportional_)
        invalidate();
}

void TImage::invalidate()
{
    shown_ = TBitmap32();
    if (imagePeer())
        imagePeer()->pictureChanged();
}

TSize TImage::drawnSize() const
{
    return proportional_ ? proportionalSize(picture_.size(), {Width(), Height()}) : picture_.size();
}

const TBitmap32 &TImage::shownPicture() const
{
    const TSize target = drawnSize();
    // An empty picture is never scaled and yields the empty bitmap. The size test also rebuilds a
    // copy that no longer matches the box.
    if (!picture_.isEmpty() && (shown_.isEmpty() || shown_.size() != target))
        shown_ = scaledPicture(picture_, target, transparent_);
    return shown_;
}

} // namespace framework
