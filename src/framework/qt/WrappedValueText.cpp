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
    const int width = fontMetrics().averageCharWidth() * kNarrowestInCharacters;
    return {width, heightForWidth(width)};
}

void WrappedValueText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // Taller or shorter as the width changes the wrapping.
    const int wanted = heightForWidth(width());
    if (wanted != height())
        setFixedHeight(wanted);
}

} // namespace framework::qt
