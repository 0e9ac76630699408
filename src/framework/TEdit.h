// A single-line edit box holding the system's 8-bit text byte for byte.
#pragma once

#include "framework/TControl.h"

namespace framework {

class EditPeer;

class TEdit : public TWinControl
{
public:
    explicit TEdit(TWinControl *parent);
    ~TEdit() override;

    const std::string &Text() const { return text_; }
    // Writes the text when it differs byte-wise and then raises OnChange inside the write (also
    // before the box has its native window). The same text raises nothing.
    void setText(const std::string &text);

    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Every change of the text: by setText() or by the user where the box is not read-only.
    TNotifyEvent OnChange;

    // For the backend: the user changed the text.
    void nativeTextEdited(const std::string &text);
    // For the backend: the box got the focus. Every way in but a click selects the whole text.
    void nativeFocusIn(TFocusReason reason);
    // For the backend: the box lost the focus. The selection does not show without the focus,
    // unless a popup of the box's own (its context menu) took it, whose commands act on it.
    void nativeFocusOut(bool toOwnPopup);

private:
    EditPeer *editPeer() const;

    std::string text_;
    bool readOnly_ = false;
};

} // namespace framework
