#include "framework/TEdit.h"

#include "framework/Text8.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace framework {

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        text_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        fire(OnChange, this);
    });
}

void TEdit::setText8(const std::string &text)
{
    if (text == text_)
        return;
    text_ = text;
    QLineEdit::setText(fromText8(text_));
    fire(OnChange, this);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click places the caret where it lands; every other way in (Tab, the window becoming
    // active, code) selects the whole text.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The selection does not show while the box has no focus. A popup (the context menu) keeps
    // it: its commands act on it.
    if (event->reason() != Qt::PopupFocusReason)
        deselect();
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    click_.press(event);
    QLineEdit::mousePressEvent(event);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    click_.doubleClick();
    QLineEdit::mouseDoubleClickEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = click_.release(event, this);
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        fire(OnClick, this);
}

} // namespace framework
