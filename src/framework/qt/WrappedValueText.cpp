#include "framework/qt/WrappedValueText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace framework::qt {
namespace {

constexpr int kWidestInCharacters = 60;
constexpr int kNarrowestInCharacters = 12;

} // namespace

WrappedValueText::WrappedValueText(const QString &text, QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setPlainText(text);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappedValueText::heightForWidth(int width) const
{
    const std::unique_ptr<QTextDocument> layout(document()->clone());
    const int margins = contentsMargins().left() + contentsMargins().right();
    layout->setTextWidth(std::max(width - margins, 1));
    return static_cast<int>(std::ceil(layout->size().height())) + contentsMargins().top() + contentsMargins().bottom();
}

QSize WrappedValueText::sizeHint() const
{
    const std::unique_ptr<QTextDocument> layout(document()->clone());
    layout->setTextWidth(-1);
    const int margins = contentsMargins().left() + contentsMargins().right();
    const int ideal = static_cast<int>(std::ceil(layout->idealWidth())) + margins;
    const int width = std::min(ideal, fontMetrics().averageCharWidth() * kWidestInCharacters + margins);
    return {width, heightForWidth(width)};
}

QSize WrappedValueText::minimumSizeHint() const
{
    // Its height at a narrow width would make the window as tall as that: the layout asks
    // heightForWidth for the width it gives.
    return {fontMetrics().averageCharWidth() * kNarrowestInCharacters, sizeHint().height()};
}

} // namespace framework::qt
