// An image box on Qt: paints the picture as the image hands it out, at the top-left corner, with
// no background of its own (what the picture leaves see-through shows the parent).
#pragma once

#include "framework/qt/ControlPeer.h"

namespace framework::qt {

class ImagePeer : public Peer<framework::ImagePeer>
{
public:
    explicit ImagePeer(TImage &image);
    void pictureChanged() override;
    void setLink(bool on) override;

protected:
    bool fillsBackground() const override { return false; }
};

} // namespace framework::qt
