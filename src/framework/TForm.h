// A top-level form: a caption, a client area that scrolls vertically when it is lower than its
// content's minimum height, the keyboard cycle through its controls, and the creation event that
// runs once the form and its controls exist, before the first show.
#pragma once

#include "framework/TControl.h"

#include <vector>

namespace framework {

class FormPeer;

class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    const std::string &Caption() const { return caption_; }
    void setCaption(const std::string &caption);

    // The client area's size at the window's normal size. The controls lie in it; while it is
    // lower than MinimumContentHeight they lie in a content area of that height, scrolled.
    void setClientSize(int width, int height);
    void setMinimumContentHeight(int height);
    int MinimumContentHeight() const { return minimumContentHeight_; }

    // Shows the form; the first show takes the given state (maximised, minimised without
    // activation, or normal at its client size).
    void Show(TShowState state = TShowState::Normal);
    TShowState ShowState() const { return showState_; }

    // Runs OnCreate; an error in it is shown in the error box and the start goes on.
    void doCreate();
    TNotifyEvent OnCreate;

    // The keyboard cycle: the tab stops that are showing, depth first, each parent's children by
    // tab order (ties by the order they were made).
    std::vector<TControl *> tabCycle() const;
    // The control after (or before) current in the cycle, wrapping around; null when the cycle is
    // empty. A control outside the cycle goes to its first (or last) stop.
    TControl *nextTabStop(const TControl *current, bool forward) const;
    // Called when a control's tab order, tab stop or visibility changes.
    void tabOrderChanged();

    // For the backend: the area the controls share has a new size (the window was resized, or
    // a scroll bar came or went).
    void nativeContentResized(TSize size);
    // For the backend: the window has been activated (the first time, the first control in the
    // keyboard cycle gets the focus).
    void nativeActivated();

    FormPeer *formPeer() const;

private:
    std::string caption_;
    int minimumContentHeight_ = 0;
    TShowState showState_ = TShowState::Normal;
    bool activatedBefore_ = false;
};

} // namespace framework
