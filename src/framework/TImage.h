// An image box. With Proportional a picture larger than the box is scaled down to fit with its
// proportions kept; a picture that fits is drawn at its own size; either way at the top-left
// corner, neither centred nor stretched. With Transparent the picture's white pixels (the
// transparent colour of a picture of 1 bit per pixel) are not drawn.
#pragma once

#include "framework/TControl.h"
#include "framework/TPicture.h"

namespace framework {

class ImagePeer;

class TImage : public TControl
{
public:
    explicit TImage(TWinControl *parent);
    ~TImage() override;

    void setPicture(const TPicture &picture);
    const TPicture &Picture() const { return picture_; }
    bool Proportional() const { return proportional_; }
    void setProportional(bool on);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);

    // The size at which the picture is drawn in the box as it is now.
    TSize drawnSize() const;
    // The picture as it is drawn, made once per box size and reused by every paint.
    const TBitmap32 &shownPicture() const;

protected:
    void resized() override;

private:
    ImagePeer *imagePeer() const;
    void invalidate();

    TPicture picture_;
    bool proportional_ = false;
    bool transparent_ = false;
    mutable TBitmap32 shown_;
};

} // namespace framework
