#include "app/Unit1.h"

void TForm1::Label3Click(TObject *Sender)
{
    Q_UNUSED(Sender);
}
