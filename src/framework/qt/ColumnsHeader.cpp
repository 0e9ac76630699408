#include "framework/qt/ColumnsHeader.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionHeader>

namespace framework::qt {

ColumnsHeader::ColumnsHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize ColumnsHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *columns = model();
    if (!columns)
        return {};
    ensurePolished();
    const QVariant size = columns->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (size.isValid())
        return size.toSize();

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = columns->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = columns->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = columns->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    if (option.icon.isNull())
        option.icon = decoration.value<QPixmap>();
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

} // namespace framework::qt
