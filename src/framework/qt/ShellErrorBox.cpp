#include "framework/qt/ShellErrorBox.h"

#include "framework/TApplication.h"

namespace framework::qt {

void showShellError(const std::string &message)
{
    if (TApplication *application = TApplication::instance())
        application->showErrorBox(message);
}

} // namespace framework::qt
