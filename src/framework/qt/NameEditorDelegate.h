// How the panes draw their items and edit a name in place: Qt's own way, with an editor that tells
// a screen reader what it is for. Qt's editor has no name of its own, and it is no child of the
// pane's accessible either: a screen reader knows it only from its focus event, and announced it
// as a bare text field.
#pragma once

#include <QStyledItemDelegate>

namespace framework::qt {

class NameEditorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace framework::qt
