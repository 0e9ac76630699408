// A splitter that sets the width of the control to its left. Dragging it with the left button
// shows a hatched line where it will land; the control changes only when the button is
// released. The control never gets so wide that less than MinSize remains for the control that
// takes the rest of the parent, and a width of MinSize or less shuts it to 0. Escape during the
// drag leaves everything as it was. A shut control can be dragged open again.
#pragma once

#include "framework/TControl.h"

namespace framework {

class SplitterPeer;

// The splitter's arithmetic, apart from any window.
namespace splitter {
// The widest the resized control may get: the parent's client width less the splitter, the other
// side-aligned controls, and MinSize for the control that takes the rest.
int largestSize(int parentClientWidth, int splitterWidth, int otherSideControlsWidth, int minSize);
// The control's width for a pointer at x, when the drag began at startX with startSize.
int sizeFor(int startSize, int startX, int x, int largest, int minSize);
} // namespace splitter

class TSplitter : public TControl
{
public:
    explicit TSplitter(TWinControl *parent);
    ~TSplitter() override;

    void setResizedControl(TControl *control) { control_ = control; }
    TControl *ResizedControl() const { return control_; }
    int MinSize() const { return minSize_; }
    void setMinSize(int pixels) { minSize_ = pixels; }

    bool isDragging() const { return dragging_; }

    // For the backend: Escape while a drag runs.
    void nativeEscape();

protected:
    void mouseDown(TMouseButton button, TPoint position) override;
    void mouseMove(TPoint position) override;
    void mouseUp(TMouseButton button, TPoint position) override;

private:
    SplitterPeer *splitterPeer() const;
    int largestSize() const;
    void moveLine(int size);
    void endDrag(bool apply);

    TControl *control_ = nullptr;
    int minSize_ = 30;
    bool dragging_ = false;
    int startX_ = 0;
    int startSize_ = 0;
    int newSize_ = 0;
};

} // namespace framework
