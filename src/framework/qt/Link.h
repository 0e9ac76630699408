// What makes a label or an image a link on Qt (TControl::IsLink): Enter and Space act as a
// click, a dotted mark shows while it has the focus, and assistive technology sees a link whose
// press action acts as a click. The widget classes of the label and the image derive from
// LinkWidget and call its handlers from their own event handlers.
#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace framework {
class TControl;
}

namespace framework::qt {

class LinkWidget
{
public:
    explicit LinkWidget(TControl &control);
    virtual ~LinkWidget() = default;

    TControl &linkControl() const { return control_; }
    // What a screen reader reads as the link's name when the control has no accessible name:
    // the text it shows.
    virtual QString linkText() const = 0;

    // True when the key activated the link (it is then used up).
    bool linkKeyPressed(QKeyEvent *event);
    // Draws the focus mark over what the widget painted, while it has the focus.
    void paintLinkFocus(QWidget *widget) const;

    // Acts as a click on the control; an error shows in the error box.
    void activateLink() const;

private:
    TControl &control_;
};

// The widget's control became a link, or stopped being one: assistive technology sees it anew,
// and the focus mark is drawn again.
void linkChanged(QWidget *widget);

} // namespace framework::qt
