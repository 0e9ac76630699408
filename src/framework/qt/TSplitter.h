// A splitter that sets the width of the control to its left. Dragging it with the left button
// shows a hatched line where it will land; the control changes only when the button is
// released. The control never gets so wide that less than MinSize remains for the rest of the
// parent, and a width of MinSize or less shuts it to 0. Escape during the drag cancels it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace framework {

class TSplitter : public QWidget
{
    Q_OBJECT

public:
    explicit TSplitter(QWidget *parent = nullptr);

    void setResizedControl(QWidget *control) { control_ = control; }
    QWidget *resizedControl() const { return control_; }
    void setMinSize(int pixels) { minSize_ = pixels; }
    int minSize() const { return minSize_; }

    bool isDragging() const { return dragging_; }
    // Where the line of the running drag stands, in the parent's coordinates (null when none).
    QWidget *dragLine() const { return line_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int pointerX(const QMouseEvent *event) const;
    int largestSize() const;
    int sizeFor(int x) const;
    void moveLine(int size);
    void endDrag(bool apply);

    QPointer<QWidget> control_;
    int minSize_ = 30;
    bool dragging_ = false;
    int startX_ = 0;
    int startSize_ = 0;
    int newSize_ = 0;
    QWidget *line_ = nullptr;
};

} // namespace framework
