#include "framework/TPanel.h"

#include "framework/Peers.h"

#include <algorithm>

namespace framework {

TPanel::TPanel(TWinControl *parent)
    : TWinControl(parent)
{
    attachPeer(backend::createPanelPeer(*this));
}

TPanel::~TPanel()
{
    destroyPeer();
}

PanelPeer *TPanel::panelPeer() const
{
    return static_cast<PanelPeer *>(peer());
}

void TPanel::setCaption(const std::string &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    panelPeer()->setCaption(caption_);
}

TRect TPanel::ClientRect() const
{
    return {BevelWidth, BevelWidth, std::max(0, Width() - 2 * BevelWidth), std::max(0, Height() - 2 * BevelWidth)};
}

void TPanel::resized()
{
    TWinControl::resized(); // aligned children first
    // A panel without its native window is still being built: its layout is being read.
    if (HandleAllocated())
        fire(OnResize, this);
}

void TPanel::handleCreated()
{
    fire(OnResize, this);
}

} // namespace framework
