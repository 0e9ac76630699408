/*
 * Gives the item menu, default opening and the properties dialog bodies that return at once.
 */
#include "framework/ShellContextMenu.h"

namespace framework {

void ShellContextMenu::popup(QWidget *, const shell::ItemIdList &, const QPoint &, const ShellMenuHost &)
{
}

void openWithDefaultApplication(const shell::ItemIdList &)
{
}

void showProperties(QWidget *, const shell::ItemIdList &)
{
}

} // namespace framework
