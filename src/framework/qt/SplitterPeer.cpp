#include "framework/qt/SplitterPeer.h"

#include "framework/TSplitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace framework::qt {
namespace {

class SplitterWidget : public QWidget
{
public:
    SplitterWidget(TSplitter &splitter, QWidget *parent)
        : QWidget(parent)
        , splitter_(splitter)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { reportMouse(splitter_, MouseAction::Press, *event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { reportMouse(splitter_, MouseAction::DoubleClick, *event); }
    void mouseReleaseEvent(QMouseEvent *event) override { reportMouse(splitter_, MouseAction::Release, *event); }
    void mouseMoveEvent(QMouseEvent *event) override { reportMouse(splitter_, MouseAction::Move, *event); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && splitter_.isDragging()) {
            splitter_.nativeEscape();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    TSplitter &splitter_;
};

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

SplitterPeer::SplitterPeer(TSplitter &splitter)
    : Peer(splitter, new SplitterWidget(splitter, parentContainerOf(splitter)))
    , splitter_(splitter)
{
}

SplitterPeer::~SplitterPeer()
{
    delete line_.data();
}

void SplitterPeer::showDragLine(int left)
{
    if (!widget_ || !widget_->parentWidget())
        return;
    if (!line_) {
        line_ = new DragLine(widget_->parentWidget());
        line_->raise();
        line_->show();
    }
    line_->setGeometry(left, splitter_.Top(), splitter_.Width(), splitter_.Height());
}

void SplitterPeer::hideDragLine()
{
    delete line_.data();
}

void SplitterPeer::grabKeyboard(bool on)
{
    if (!widget_)
        return;
    if (on)
        widget_->grabKeyboard();
    else
        widget_->releaseKeyboard();
}

} // namespace framework::qt

std::unique_ptr<framework::SplitterPeer> framework::backend::createSplitterPeer(TSplitter &splitter)
{
    return std::make_unique<qt::SplitterPeer>(splitter);
}
