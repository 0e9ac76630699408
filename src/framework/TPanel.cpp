#include "framework/TPanel.h"

#include "framework/AlignLayout.h"

#include <QPainter>

namespace framework {

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void TPanel::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TPanel::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    AlignLayout::arrange(this, QMargins(1, 1, 1, 1));
    fire(OnResize, this);
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!caption_.isEmpty()) {
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
    }
}

} // namespace framework
