#include "framework/TImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace framework {
namespace {

QImage withoutTransparentColor(const QImage &picture)
{
    const QRgb see = picture.depth() == 1 ? qRgb(255, 255, 255) : picture.pixel(0, picture.height() - 1);
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == (see & 0x00FFFFFF))
                line[x] = 0;
        }
    }
    return image;
}

} // namespace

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
    const QSize own = picture_.size();
    if (!proportional_ || picture_.isNull() || (own.width() <= width() && own.height() <= height()))
        return own;
    return own.scaled(size(), Qt::KeepAspectRatio);
}

const QImage &TImage::shownPicture() const
{
    const QSize target = drawnSize();
    if (picture_.isNull() || (!shown_.isNull() && shown_.size() == target))
        return shown_;
    const QImage source = transparent_ ? withoutTransparentColor(picture_) : picture_;
    shown_ = source.size() == target ? source
                                     : source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
