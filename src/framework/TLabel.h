// A label sized to its text, showing its parent's colour behind it.
#pragma once

#include "framework/TControl.h"

namespace framework {

class LabelPeer;

class TLabel : public TControl
{
public:
    explicit TLabel(TWinControl *parent);
    ~TLabel() override;

    const std::string &Caption() const { return caption_; }
    // Written only when it differs; the label then takes the size of its text.
    void setCaption(const std::string &caption);

protected:
    void fontChanged() override;

private:
    LabelPeer *labelPeer() const;
    void fitToText();

    std::string caption_;
};

} // namespace framework
