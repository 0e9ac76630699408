// An edit box on Qt: a line edit showing the box's 8-bit text, reporting the user's edits as
// UTF-8, its focus, and the mouse for the box's click.
#pragma once

#include "framework/qt/ControlPeer.h"

class QLineEdit;

namespace framework::qt {

class EditPeer : public Peer<framework::EditPeer>
{
public:
    explicit EditPeer(TEdit &edit);

    QLineEdit *lineEdit() const;

    void setText(const std::string &text) override;
    void setReadOnly(bool readOnly) override;
    void selectAll() override;
    void deselect() override;

protected:
    QPalette::ColorRole backgroundRole() const override { return QPalette::Base; }
};

// How a widget got or lost the focus, as the framework tells it.
TFocusReason focusReasonOf(Qt::FocusReason reason);

} // namespace framework::qt
