#include "framework/qt/ComboAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace framework::qt {
namespace {

const char *const kSelectorProperty = "framework.selectorAccessible";

class SelectorAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit SelectorAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Value:
            return field() ? field()->text() : box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The dropped-down list first, then the text field, as Qt's own combo box has them.
    int childCount() const override { return field() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && field())
            return QAccessible::queryAccessibleInterface(field());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (field() && child->object() == field())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (field() && field()->rect().contains(field()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    // The field never has the focus itself, yet it is where typing goes.
    QAccessibleInterface *focusChild() const override { return box()->hasFocus() ? child(1) : nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = field() != nullptr;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        return action == showMenuAction() ? QStringList{QStringLiteral("Alt+Down")} : QStringList();
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && fieldText())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text is the field's, offsets and all.
    void selection(int index, int *start, int *end) const override { fieldText()->selection(index, start, end); }
    int selectionCount() const override { return fieldText()->selectionCount(); }
    void addSelection(int start, int end) override { fieldText()->addSelection(start, end); }
    void removeSelection(int index) override { fieldText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { fieldText()->setSelection(index, start, end); }
    int cursorPosition() const override { return fieldText()->cursorPosition(); }
    void setCursorPosition(int position) override { fieldText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return fieldText()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return fieldText()->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return fieldText()->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return fieldText()->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return fieldText()->characterCount(); }
    QRect characterRect(int offset) const override { return fieldText()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return fieldText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { fieldText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int *start, int *end) const override
    {
        return fieldText()->attributes(offset, start, end);
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    QLineEdit *field() const { return box()->lineEdit(); }
    QAccessibleTextInterface *fieldText() const
    {
        QAccessibleInterface *edit = field() ? QAccessible::queryAccessibleInterface(field()) : nullptr;
        return edit ? edit->textInterface() : nullptr;
    }
};

QAccessibleInterface *selectorFactory(const QString &, QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    if (!box || !box->property(kSelectorProperty).toBool())
        return nullptr;
    return new SelectorAccessible(box);
}

} // namespace

void useSelectorAccessible(QComboBox &box)
{
    static const bool installed = [] {
        QAccessible::installFactory(selectorFactory);
        return true;
    }();
    (void)installed;
    box.setProperty(kSelectorProperty, true);
}

} // namespace framework::qt
