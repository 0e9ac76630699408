#include "framework/ShellErrorBox.h"

#include "framework/TApplication.h"

namespace framework {

void showShellError(const std::string &message)
{
    if (auto *application = TApplication::instance())
        application->showErrorBox(QString::fromStdString(message));
}

} // namespace framework
