// What a screen reader meets of the selector on Qt. An editable combo box keeps the keyboard
// focus itself (its text field is only its focus proxy), so the focus event a screen reader
// announces is the combo box's; and on Linux Qt's own combo box reports its text as its name,
// so the selector was announced by its entry alone. The selector's accessible object therefore
// carries its own name (the accessible name set on it) and its value (the field's text, also as
// the text a screen reader reads and follows), besides the children and actions of a combo box:
// the dropped-down list and the text field, and showing and hiding the list.
#pragma once

class QComboBox;

namespace framework::qt {

// Makes box one whose accessible object is the one above. Call before its accessible object is
// first asked for (before the box shows).
void useSelectorAccessible(QComboBox &box);

} // namespace framework::qt
