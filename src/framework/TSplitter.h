// A splitter that sets the width of the control to its left.
#pragma once

#include <QWidget>

namespace framework {

class TSplitter : public QWidget
{
    Q_OBJECT

public:
    explicit TSplitter(QWidget *parent = nullptr);

    void setResizedControl(QWidget *control) { control_ = control; }
    void setMinSize(int pixels) { minSize_ = pixels; }

private:
    QWidget *control_ = nullptr;
    int minSize_ = 30;
};

} // namespace framework
