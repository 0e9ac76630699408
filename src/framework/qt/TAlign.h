// Alignment of a control inside its parent, in the framework's sense.
#pragma once

class QWidget;

namespace framework {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Sets a control's alignment; the parent's AlignLayout places aligned controls.
void setAlign(QWidget *control, TAlign align);
TAlign alignOf(const QWidget *control);

} // namespace framework
