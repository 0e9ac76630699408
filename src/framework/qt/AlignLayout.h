// Places a widget's aligned children the framework's way: top ones from the top, bottom ones
// from the bottom, left and right ones in the space between, and the client one in the rest,
// each kind in the order in which the children were aligned. Hidden children take no space;
// children with no alignment keep their own geometry.
#pragma once

#include <QObject>

class QWidget;

namespace framework {

class AlignLayout : public QObject
{
    Q_OBJECT

public:
    // Lays out the aligned children of parent inside its contents rectangle.
    static void arrange(QWidget *parent);

    // Keeps child's parent arranged from now on: whenever the parent changes its size or the
    // child is shown, hidden or resized. setAlign() calls it.
    static void watch(QWidget *child);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AlignLayout(QWidget *parent);
    static AlignLayout *of(QWidget *parent, bool create);
    void arrangeNow();

    QWidget *parent_;
    bool arranging_ = false;
};

} // namespace framework
