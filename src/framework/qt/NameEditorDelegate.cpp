#include "framework/qt/NameEditorDelegate.h"

namespace framework::qt {

QWidget *NameEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setAccessibleName(QStringLiteral("New name"));
    return editor;
}

} // namespace framework::qt
