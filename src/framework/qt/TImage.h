// An image box. With Proportional a picture larger than the box is scaled down to fit with its
// proportions kept; a picture that fits is drawn at its own size; either way at the top-left
// corner, neither centred nor stretched. With Transparent the picture's white pixels (the
// transparent colour of a picture of 1 bit per pixel) are not drawn.
#pragma once

#include "framework/ClickTracker.h"
#include "framework/Events.h"

#include <QImage>
#include <QWidget>

namespace framework {

class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }
    void setProportional(bool on);
    void setTransparent(bool on);

    // The size at which the picture is drawn in the box as it is now.
    QSize drawnSize() const;
    // The picture as it is drawn, prepared once per box size and reused by every paint.
    const QImage &shownPicture() const;

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void invalidate();

    QImage picture_;
    bool proportional_ = false;
    bool transparent_ = false;
    mutable QImage shown_;
    ClickTracker click_;
};

} // namespace framework
