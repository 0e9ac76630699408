#include "framework/qt/QtEditPeer.h"

#include "framework/TEdit.h"
#include "framework/qt/QtTypes.h"
#include "framework/qt/Text8.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace framework::qt {
namespace {

class EditWidget : public QLineEdit
{
public:
    EditWidget(TEdit &edit, QWidget *parent)
        : QLineEdit(parent)
        , edit_(edit)
    {
        connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { edit_.nativeTextEdited(toUtf8(text)); });
    }

protected:
    // The line edit places the caret or selects first; the box's rules decide after it.
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        edit_.nativeFocusIn(focusReasonOf(event->reason()));
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        edit_.nativeFocusOut(event->reason() == Qt::PopupFocusReason);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        reportMouse(edit_, MouseAction::Press, *event);
        QLineEdit::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        reportMouse(edit_, MouseAction::DoubleClick, *event);
        QLineEdit::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        reportMouse(edit_, MouseAction::Release, *event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseMoveEvent(event);
        reportMouse(edit_, MouseAction::Move, *event);
    }

private:
    TEdit &edit_;
};

} // namespace

TFocusReason focusReasonOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason: return TFocusReason::Mouse;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason: return TFocusReason::Tab;
    default: return TFocusReason::Other;
    }
}

QtEditPeer::QtEditPeer(TEdit &edit)
    : QtControlPeer(edit, new EditWidget(edit, parentContainerOf(edit)))
{
}

QLineEdit *QtEditPeer::lineEdit() const
{
    return static_cast<QLineEdit *>(widget_.data());
}

void QtEditPeer::setText(const std::string &text)
{
    if (QLineEdit *edit = lineEdit())
        edit->setText(fromText8(text));
}

void QtEditPeer::setReadOnly(bool readOnly)
{
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(readOnly);
}

void QtEditPeer::selectAll()
{
    if (QLineEdit *edit = lineEdit())
        edit->selectAll();
}

void QtEditPeer::deselect()
{
    if (QLineEdit *edit = lineEdit())
        edit->deselect();
}

} // namespace framework::qt
