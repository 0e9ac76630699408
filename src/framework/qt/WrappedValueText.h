// One value of a properties window: plain text that the user may select and copy, wrapped to the
// window's width, within a word too (a name of 255 bytes has no space to break at, and a label
// wraps only at spaces). As high as its wrapped lines, without a frame or scroll bars.
#pragma once

#include <QTextEdit>

namespace framework::qt {

class WrappedValueText : public QTextEdit
{
public:
    WrappedValueText(const QString &text, QWidget *parent);

    QString text() const { return toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // About 60 average characters wide at most: a longer value wraps rather than widening the window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace framework::qt
