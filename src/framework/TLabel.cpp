/*
 * Keeps the label's size equal to that of its text: a new caption or font has the peer measure the
 * caption again, while the top left corner stays put.
 */
#include "framework/TLabel.h"

#include "framework/Peers.h"

namespace framework {

TLabel::TLabel(TWinControl *parent)
    : TControl(parent)
{
    attachPeer(backend::createLabelPeer(*this));
}

TLabel::~TLabel()
{
    destroyPeer();
}

LabelPeer *TLabel::labelPeer() const
{
    return static_cast<LabelPeer *>(peer());
}

void TLabel::setCaption(const std::string &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    labelPeer()->setCaption(caption_);
    fitToText();
}

void TLabel::fontChanged()
{
    fitToText();
}

void TLabel::fitToText()
{
    // Without a peer nothing can measure the text, so the bounds stay.
    if (!labelPeer())
        return;
    const TSize size = labelPeer()->textExtent(caption_);
    setBounds(Left(), Top(), size.Width, size.Height);
}

} // namespace framework
