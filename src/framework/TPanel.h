// A panel: a background colour, a raised edge 1 pixel wide inside its border (light on the top
// and left, dark on the bottom and right) that aligned children keep clear of, and a caption
// drawn under the children.
#pragma once

#include "framework/TControl.h"

namespace framework {

class PanelPeer;

class TPanel : public TWinControl
{
public:
    static constexpr int BevelWidth = 1;

    explicit TPanel(TWinControl *parent);
    ~TPanel() override;

    const std::string &Caption() const { return caption_; }
    void setCaption(const std::string &caption);

    TRect ClientRect() const override;

    // Every change of the panel's size once it has its native window, and once when the window
    // comes into being (so no later than its first appearance); never before.
    TNotifyEvent OnResize;

    void handleCreated() override;

protected:
    void resized() override;

private:
    PanelPeer *panelPeer() const;

    std::string caption_;
};

} // namespace framework
