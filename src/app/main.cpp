// Vireldo: shows where the system keeps its well-known folders.
#include "app/Unit1.h"
#include "framework/TApplication.h"
#include "system/OleSession.h"

int main(int argc, char **argv)
{
    framework::TApplication application(argc, argv);
    // The shell panes and the shell's folder objects need OLE on this thread, from before the
    // window is built until after it is destroyed.
    sys::OleSession ole;
    {
        TForm1 Form1;
        Form1.doCreate();
        application.Run(Form1);
    }
    return 0;
}
