// The properties of one namespace item in a small window of its own that does not block the
// main window. Each value (selectable text that wraps to the window) is named after its field ("name", "kind", "location", "size",
// "modified", "accessed", "permissions", "owner", "linkTarget").
#pragma once

#include "shell/ItemIdList.h"

#include <QDialog>

class QFormLayout;

namespace framework::qt {

class PropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    PropertiesDialog(const shell::ItemIdList &item, QWidget *parent);

    // The text of a field, empty when the dialog does not show it.
    QString field(const QString &key) const;

private:
    void addField(const QString &key, const QString &title, const QString &value);

    QFormLayout *form_;
};

} // namespace framework::qt
