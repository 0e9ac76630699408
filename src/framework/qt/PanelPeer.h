// A panel on Qt: a widget that fills its background, paints its caption centred under its
// children and a raised edge of one pixel inside its border.
#pragma once

#include "framework/qt/ControlPeer.h"

namespace framework::qt {

class PanelPeer : public Peer<framework::PanelPeer>
{
public:
    explicit PanelPeer(TPanel &panel);
    void setCaption(const std::string &caption) override;

protected:
    QPalette::ColorRole backgroundRole() const override { return QPalette::Window; }
};

} // namespace framework::qt
