// The busy pointer while the tree reads the namespace.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace framework {

class ShellTreeWaitCursor
{
public:
    ShellTreeWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~ShellTreeWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    ShellTreeWaitCursor(const ShellTreeWaitCursor &) = delete;
    ShellTreeWaitCursor &operator=(const ShellTreeWaitCursor &) = delete;
};

} // namespace framework
