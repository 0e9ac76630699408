#include "framework/TSplitter.h"

namespace framework {

TSplitter::TSplitter(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

} // namespace framework
