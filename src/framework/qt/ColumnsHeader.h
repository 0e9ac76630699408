// The list's column header: Qt's own, except that it measures its sections in its own font.
//
// QHeaderView measures every section in bold, to leave room for a section drawn bold while its
// column is the chosen one. This header never draws one so (its sections are not highlighted:
// the list chooses rows, never columns), and measuring in bold only loaded a bold face, with its
// font matching and shaping, before the window's first picture.
#pragma once

#include <QHeaderView>

namespace framework::qt {

class ColumnsHeader : public QHeaderView
{
public:
    explicit ColumnsHeader(QWidget *parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace framework::qt
