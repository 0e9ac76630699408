// A label sized to its text, showing its parent's colour behind it.
#pragma once

#include "framework/ClickTracker.h"
#include "framework/Events.h"

#include <QLabel>

namespace framework {

class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption); // written only when it differs; resizes to the text

    TNotifyEvent OnClick;

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClickTracker click_;
};

} // namespace framework
