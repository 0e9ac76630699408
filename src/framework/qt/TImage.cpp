/*
 * Draws a picture at its own size or scaled down to the box, and keeps the prepared image in
 * shown_ between paints. The setters drop that image and ask for a repaint; the next
 * shownPicture() call builds it again. Mouse events feed the click tracker, which decides on
 * release whether OnClick runs.
 */
#include "framework/TImage.h"

#include "framework/PictureScaling.h"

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
    invalidate();
}

void TImage::setProportional(bool on)
{
    if (on == proportional_)
        return;
    proportional_ = on;
    invalidate();
}

void TImage::setTransparent(bool on)
{
    if (on == transparent_)
        return;
    transparent_ = on;
    invalidate();
}

void TImage::invalidate()
{
    shown_ = QImage();
    update();
}

QSize TImage::drawnSize() const
{
    return proportional_ ? proportionalSize(picture_.size(), size()) : picture_.size();
}

const QImage &TImage::shownPicture() const
{
    const QSize target = drawnSize();
    // A resized box is noticed here, by comparing sizes, so no resize handler is needed. With no
    // picture, shown_ is still the null image left by invalidate().
    if (picture_.isNull() || (!shown_.isNull() && shown_.size() == target))
        return shown_;
    shown_ = scaledPicture(picture_, target, transparent_);
    return shown_;
}

void TImage::paintEvent(QPaintEvent *)
{
    const QImage &image = shownPicture();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    click_.press(event);
}

void TImage::mouseDoubleClickEvent(QMouseEvent *)
{
    click_.doubleClick();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (click_.release(event, this))
        fire(OnClick, this);
}

} // namespace framework
