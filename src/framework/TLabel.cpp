#include "framework/TLabel.h"

#include <QMouseEvent>

namespace framework {

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        fire(OnClick, this);
}

} // namespace framework
