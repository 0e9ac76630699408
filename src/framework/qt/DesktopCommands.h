// The desktop's part of the panes' commands on Linux, beside the file system's
// (shell/ItemCommands.h): Cut, Copy and Copy Path put the items on the clipboard (as files, or
// their paths as text), Paste copies or moves the clipboard's files into the one item on a thread
// of its own (BackgroundPaste.h), and Properties opens the item's properties window.
#pragma once

#include "shell/ItemCommands.h"
#include "shell/ItemIdList.h"

#include <functional>
#include <vector>

class QWidget;

namespace framework::qt {

// Carries out role for items in pane (never null); false, and nothing done, for a role that is
// not the desktop's. A paste returns at once; whether the target takes new items is asked on a
// worker (waited for briefly, as the menu waits), so the paste starts, or its box shows, when the
// disk answers, and not at all when pane has gone by then; refresh and the one box with every
// problem come when it has ended, and neither when pane's window has gone meanwhile. Failures go
// to the application's error box; nothing escapes.
bool carryOutOnDesktop(shell::CommandRole role, const std::vector<shell::ItemIdList> &items, QWidget *pane,
                       const std::function<void()> &refresh);

// Tests: runs on the worker before it asks where a paste goes (a hung disk stands there).
void setBeforePasteTargetCheckHookForTests(std::function<void()> hook);

// A window with the item's properties (name, kind, location, size, dates, permissions).
void showProperties(QWidget *parent, const shell::ItemIdList &item);

} // namespace framework::qt
