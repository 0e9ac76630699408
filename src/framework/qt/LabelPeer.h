// A label on Qt: plain text (never markup) with no background of its own, so that its parent's
// colour shows behind it.
#pragma once

#include "framework/qt/ControlPeer.h"

namespace framework::qt {

class LabelPeer : public Peer<framework::LabelPeer>
{
public:
    explicit LabelPeer(TLabel &label);
    void setCaption(const std::string &caption) override;
    TSize textExtent(const std::string &text) const override;
    void setLink(bool on) override;

protected:
    bool fillsBackground() const override { return false; }
};

} // namespace framework::qt
