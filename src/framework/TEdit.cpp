#include "framework/TEdit.h"

#include <QMouseEvent>

namespace framework {

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void TEdit::setText8(const std::string &text)
{
    if (text == text_)
        return;
    text_ = text;
    QLineEdit::setText(QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
    fire(OnChange, this);
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        fire(OnClick, this);
}

} // namespace framework
