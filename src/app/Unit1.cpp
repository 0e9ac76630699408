/*
 * Constructs the main window by handing all the work to loadLayout().
 */
#include "app/Unit1.h"

TForm1::TForm1()
{
    loadLayout();
}
