/*
 * Shows an edit box as a Qt line edit and turns the line edit's events into calls on the box. The
 * peer's constructor makes the widget under the box's parent container; from then on the setters
 * push text, read-only state and selection into it, while user edits, focus changes and mouse
 * actions travel the other way through the widget's overrides. Both hold the box by reference, so
 * it must outlive the widget.
 */
#include "framework/qt/EditPeer.h"

#include "framework/TEdit.h"
#include "framework/qt/Text.h"
#include "framework/qt/ValueTypes.h"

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
        // textEdited comes only from the user's edits, not from setText, so text the program sets
        // is not reported back to the box as an edit.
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
        // True when a popup, such as the context menu, took the focus; the box is told so it can
        // tell this from the user moving to another control.
        edit_.nativeFocusOut(event->reason() == Qt::PopupFocusReason);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Press and double click are reported before the line edit acts on them, release and move
        // after it.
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

EditPeer::EditPeer(TEdit &edit)
    : Peer(edit, new EditWidget(edit, parentContainerOf(edit)))
{
}

// The cast holds because the constructor makes an EditWidget. The result is null when the widget
// is gone, so the setters test it and then do nothing.
QLineEdit *EditPeer::lineEdit() const
{
    return static_cast<QLineEdit *>(widget_.data());
}

void EditPeer::setText(const std::string &text)
{
    if (QLineEdit *edit = lineEdit())
        edit->setText(fromText8(text));
}

void EditPeer::setReadOnly(bool readOnly)
{
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(readOnly);
}

void EditPeer::selectAll()
{
    if (QLineEdit *edit = lineEdit())
        edit->selectAll();
}

void EditPeer::deselect()
{
    if (QLineEdit *edit = lineEdit())
        edit->deselect();
}

} // namespace framework::qt

std::unique_ptr<framework::EditPeer> framework::backend::createEditPeer(TEdit &edit)
{
    return std::make_unique<qt::EditPeer>(edit);
}
