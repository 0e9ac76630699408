// A panel: a background colour, a raised edge 1 pixel wide inside its border (light on the top
// and left, dark on the bottom and right), aligned children kept clear of that edge, and a
// caption drawn under the children.
#pragma once

#include "framework/Events.h"
#include "framework/TAlign.h"

#include <QWidget>

namespace framework {

class TPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const;
    void setCaption(const QString &caption); // drawn centred, under the children
    QString caption() const { return caption_; }

    // Every change of the panel's size once it has its native window; the first one comes no
    // later than its first appearance.
    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
};

} // namespace framework
