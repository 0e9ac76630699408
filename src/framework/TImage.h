// An image box: the picture scaled down to fit with its proportions kept, at the top-left
// corner; with transparency, a 1-bit picture's white pixels are not drawn.
#pragma once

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
    void setProportional(bool on) { proportional_ = on; }
    void setTransparent(bool on) { transparent_ = on; }

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage picture_;
    bool proportional_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
};

} // namespace framework
