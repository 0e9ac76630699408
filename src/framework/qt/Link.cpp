#include "framework/qt/Link.h"

#include "framework/Events.h"
#include "framework/TControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace framework::qt {
namespace {

// A link for assistive technology: the role link, the control's name (or the text it shows),
// its description, and a press action that does what a click does.
class LinkAccessible : public QAccessibleWidget
{
public:
    LinkAccessible(QWidget *widget, LinkWidget &link)
        : QAccessibleWidget(widget, QAccessible::Link)
        , link_(link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link_.linkText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            link_.activateLink();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    LinkWidget &link_;
};

QAccessibleInterface *linkAccessibleFor(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    auto *link = dynamic_cast<LinkWidget *>(object);
    if (!widget || !link || !link->linkControl().IsLink())
        return nullptr;
    return new LinkAccessible(widget, *link);
}

} // namespace

LinkWidget::LinkWidget(TControl &control)
    : control_(control)
{
}

bool LinkWidget::linkKeyPressed(QKeyEvent *event)
{
    if (!control_.IsLink() || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        activateLink();
        return true;
    default:
        return false;
    }
}

void LinkWidget::paintLinkFocus(QWidget *widget) const
{
    if (!control_.IsLink() || !widget->hasFocus())
        return;
    // The classic dotted focus rectangle in the text's colour: it shows on the footer's light
    // blue whatever the desktop's style draws for a focus frame (some draw none for a widget
    // that is not a button).
    QPainter painter(widget);
    QPen pen(widget->palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget->rect().adjusted(0, 0, -1, -1));
}

void LinkWidget::activateLink() const
{
    TControl &control = control_;
    runGuarded([&control] { control.nativeActivate(); });
}

void linkChanged(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(&linkAccessibleFor);
        return true;
    }();
    (void)installed;
    if (!widget)
        return;
    // Qt keeps a widget's accessible object once made (a name given to the widget makes one):
    // the one made before the widget became a link goes, and the next question makes a link's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    widget->update();
}

} // namespace framework::qt
