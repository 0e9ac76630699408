#include "app/Unit1.h"

#include "framework/TEdit.h"
#include "framework/TPanel.h"

#include <algorithm>

void TForm1::Panel1Resize(TObject *Sender)
{
    // The path box ends 5 pixels short of the bar's right edge; a width of zero or less leaves
    // it with no visible width until a wider bar brings it back.
    const auto *panel = static_cast<framework::TPanel *>(Sender);
    const int width = panel->Width() - Edit1->Left() - 5;
    Edit1->setWidth(std::max(width, 0));
}
