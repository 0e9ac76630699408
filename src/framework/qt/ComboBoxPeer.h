// The selector on Qt: an editable QComboBox whose line edit talks to us alone. Every key on the
// field or on the dropped-down list goes to the selector's rules first; what they leave goes to
// Qt, and an edit Qt then makes (Delete, cut, paste, undo) is reported as such. Qt's completer
// and its own reactions to the field (Enter or losing the focus pick an entry whose name equals
// the text) are switched off: they would change the current entry behind the rules' back.
#pragma once

#include "framework/qt/ControlPeer.h"

class QComboBox;
class QLineEdit;

namespace framework::qt {

class ComboBoxPeer : public Peer<framework::ComboBoxPeer>
{
public:
    explicit ComboBoxPeer(TComboBox &comboBox);

    QComboBox *comboBox() const;
    QLineEdit *lineEdit() const;

    void insertItem(int index, const std::string &text) override;
    void clearItems() override;
    void setCurrentItem(int index) override;
    void setField(const TComboField &field) override;
    TComboField field() const override;
    void setDropDownCount(int count) override;
    // The name goes to the field as well: on Linux Qt names an editable combo box by the entry it
    // shows and drops the name given, and the field is what holds the focus and is announced.
    void setAccessibleName(const std::string &name) override;

protected:
    QPalette::ColorRole backgroundRole() const override { return QPalette::Base; }
};

// The field of a line edit with its selection in bytes of the UTF-8 text, and back.
TComboField fieldOf(const QLineEdit &edit);
void showField(QLineEdit &edit, const TComboField &field);

} // namespace framework::qt
