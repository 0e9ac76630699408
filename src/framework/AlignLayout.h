// Places a widget's aligned children the framework's way: top ones from the top, bottom ones
// from the bottom, left and right ones in the space between, and the client one in the rest.
// Children with no alignment keep their own geometry.
#pragma once

#include <QMargins>
#include <QWidget>

namespace framework {

class AlignLayout
{
public:
    // Lays out the aligned children of parent inside parent->rect() less margins.
    static void arrange(QWidget *parent, const QMargins &margins = {});
};

} // namespace framework
