/*
 * Turns a left-button drag into a new width for the linked control. A press records the pointer
 * position and the control's width and puts a line widget into the parent; each move recomputes a
 * candidate width from those two start values and shifts only the line. Release or Escape both end
 * in endDrag, which removes the line and, on release, resizes the control and arranges the parent
 * again.
 */
#include "framework/TSplitter.h"

#include "framework/AlignLayout.h"
#include "framework/TAlign.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace framework {
namespace {

// The hatched line that shows where the splitter will land.
class DragLine : public QWidget
{
public:
    explicit DragLine(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("framework_splitterLine"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

} // namespace

TSplitter::TSplitter(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

int TSplitter::pointerX(const QMouseEvent *event) const
{
    // Parent coordinates match those of the control and the line, and stay comparable even if the
    // splitter itself moves.
    return mapToParent(event->position().toPoint()).x();
}

// The widest the control may get: what the parent's other side-aligned controls and the
// splitter leave, less MinSize for the control that takes the rest.
int TSplitter::largestSize() const
{
    const QWidget *parent = parentWidget();
    int space = parent->contentsRect().width() - width() - minSize_;
    for (const QWidget *sibling : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling == control_ || sibling->isHidden())
            continue;
        const TAlign align = alignOf(sibling);
        if (align == TAlign::alLeft || align == TAlign::alRight)
            space -= sibling->width();
    }
    return space;
}

int TSplitter::sizeFor(int x) const
{
    // With a start width of 200 at x 203 and MinSize 30, x 253 gives 250, while x 30 gives 27 and
    // so 0. A negative largest size also ends as 0.
    const int size = std::min(startSize_ + (x - startX_), largestSize());
    return size <= minSize_ ? 0 : size;
}

void TSplitter::moveLine(int size)
{
    newSize_ = size;
    if (line_ && control_)
        line_->setGeometry(control_->x() + size, y(), width(), height());
}

void TSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !control_ || !parentWidget() || dragging_)
        return;
    dragging_ = true;
    startX_ = pointerX(event);
    startSize_ = control_->width();
    line_ = new DragLine(parentWidget());
    // Also sets newSize_ to the present width, so a click without movement changes nothing in
    // endDrag.
    moveLine(startSize_);
    line_->raise();
    line_->show();
    grabKeyboard(); // Escape reaches the splitter wherever the focus is
}

void TSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_ && control_)
        moveLine(sizeFor(pointerX(event)));
}

void TSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        // Takes the release position itself, as the last move event may have reported an earlier
        // one.
        if (control_)
            moveLine(sizeFor(pointerX(event)));
        endDrag(true);
    }
}

void TSplitter::keyPressEvent(QKeyEvent *event)
{
    if (dragging_ && event->key() == Qt::Key_Escape) {
        endDrag(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSplitter::endDrag(bool apply)
{
    dragging_ = false;
    releaseKeyboard();
    delete line_;
    line_ = nullptr;
    if (!apply || !control_ || newSize_ == control_->width())
        return;
    control_->resize(newSize_, control_->height());
    AlignLayout::arrange(parentWidget());
}

} // namespace framework
