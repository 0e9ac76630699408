#include "app/Unit1.h"

#include "framework/TEdit.h"

#include <algorithm>

void TForm1::Panel1Resize(TObject *Sender)
{
    // The path box ends 5 pixels short of the bar's right edge; a width of zero or less leaves
    // it with no visible width until a wider bar brings it back.
    auto *panel = static_cast<QWidget *>(Sender);
    const int width = panel->width() - Edit1->x() - 5;
    Edit1->resize(std::max(width, 0), Edit1->height());
}
