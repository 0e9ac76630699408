/*
 * Shows plain text in a label that resizes itself whenever its caption or font changes, and feeds
 * mouse events to the click tracker, which decides whether a release counts as a click.
 */
#include "framework/TLabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace framework {

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    // A caption is text, never markup; no background of its own, so the parent shows behind.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setMargin(0);
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    adjustSize();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    click_.press(event);
    QLabel::mousePressEvent(event);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    click_.doubleClick();
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The tracker judges the release before the base class handles it; OnClick runs last, once the
    // label's own handling is over.
    const bool click = click_.release(event, this);
    QLabel::mouseReleaseEvent(event);
    if (click)
        fire(OnClick, this);
}

} // namespace framework
