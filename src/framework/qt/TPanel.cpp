#include "framework/TPanel.h"

#include <QPainter>

namespace framework {
namespace {
constexpr int kEdgeWidth = 1;
}

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    // The edge is painted by the panel itself; the contents rectangle, which aligned children
    // fill, lies inside it.
    setContentsMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);
    setAutoFillBackground(true);
}

void TPanel::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

QColor TPanel::color() const
{
    return palette().color(QPalette::Window);
}

void TPanel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TPanel::resizeEvent(QResizeEvent *event)
{
    // Aligned children have been placed already (AlignLayout sees the resize first). A panel
    // that has no native window yet is still being built: its layout is being read.
    QWidget::resizeEvent(event);
    if (HandleAllocated(this))
        fire(OnResize, this);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!caption_.isEmpty())
        painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
    // The edge stays in the system's light and shadow colours whatever the panel's colour is.
    const QRect r = rect();
    const QPalette &p = palette();
    painter.setPen(p.color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(p.color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace framework
