/*
 * Keeps the text in step with the native box in both directions: setText() writes to the box,
 * nativeTextEdited() takes over what the user typed. Both store the text before raising OnChange,
 * so a handler reads the new value from Text().
 */
#include "framework/TEdit.h"

#include "framework/Peers.h"

namespace framework {

TEdit::TEdit(TWinControl *parent)
    : TWinControl(parent)
{
    setTabStop(true);
    setColor(clWindow);
    attachPeer(backend::createEditPeer(*this));
}

TEdit::~TEdit()
{
    destroyPeer();
}

EditPeer *TEdit::editPeer() const
{
    return static_cast<EditPeer *>(peer());
}

void TEdit::setText(const std::string &text)
{
    if (text == text_)
        return;
    // Stored before the box is written, so if the box reports the same text back,
    // nativeTextEdited() finds it equal and OnChange is not raised twice.
    text_ = text;
    editPeer()->setText(text_);
    fire(OnChange, this);
}

void TEdit::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    editPeer()->setReadOnly(readOnly_);
}

void TEdit::nativeTextEdited(const std::string &text)
{
    if (text == text_)
        return;
    text_ = text;
    fire(OnChange, this);
}

void TEdit::nativeFocusIn(TFocusReason reason)
{
    if (reason != TFocusReason::Mouse)
        editPeer()->selectAll();
}

void TEdit::nativeFocusOut(bool toOwnPopup)
{
    if (!toOwnPopup)
        editPeer()->deselect();
}

} // namespace framework
