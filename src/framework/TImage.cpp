#include "framework/TImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace framework {

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    const QSize size = proportional_ ? picture_.size().scaled(this->size(), Qt::KeepAspectRatio) : picture_.size();
    painter.drawImage(QRect(QPoint(0, 0), size), picture_);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        fire(OnClick, this);
}

} // namespace framework
