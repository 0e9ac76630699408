// The properties of one namespace item in a small window of its own that does not block the
// main window. Each value (selectable text that wraps to the window) is named after its field
// ("name", "kind", "location", "size", "modified", "accessed", "permissions", "owner",
// "linkTarget", "error").
//
// The window opens at once with the name and a "status" field that says it is reading; what
// needs the file system (the item's status, its owner's and group's names, a folder's count of
// entries) is read by a task on a worker, since a hung disk or share may hold each of those calls
// for good, and fills in the rest when it answers. A window closed before then drops the answer.
#pragma once

#include "framework/Lifetime.h"
#include "framework/TaskRunner.h"
#include "shell/ItemIdList.h"

#include <QDialog>

#include <functional>

class QFormLayout;

namespace framework::qt {

class PropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    PropertiesDialog(const shell::ItemIdList &item, QWidget *parent);

    // The text of a field, empty when the dialog does not show it.
    QString field(const QString &key) const;
    // Whether the worker's answer has been filled in.
    bool filled() const { return filled_; }

    // Runs on the worker before each read. Tests hold the read with it; none in the program.
    static void setBeforeReadHookForTests(std::function<void()> hook);

private:
    struct Answer;
    void fill(const Answer &answer);
    void addField(const QString &key, const QString &title, const QString &value);

    QFormLayout *form_;
    bool filled_ = false;
    TaskRunner reader_;
    Lifetime lifetime_;
};

} // namespace framework::qt
