// A panel: a raised 1-pixel edge, a background colour, aligned children kept clear of the edge.
#pragma once

#include "framework/Events.h"
#include "framework/TAlign.h"

#include <QFrame>

namespace framework {

class TPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setCaption(const QString &caption); // drawn centred, under the children

    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
};

} // namespace framework
