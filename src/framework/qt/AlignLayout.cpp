#include "framework/AlignLayout.h"

#include "framework/TAlign.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace framework {
namespace {

constexpr const char *kAlignProperty = "framework_align";
// Order of alignment among the siblings; Qt's own child order changes with raise() and lower().
constexpr const char *kAlignOrderProperty = "framework_alignOrder";

int alignOrderOf(const QWidget *control)
{
    return control->property(kAlignOrderProperty).toInt();
}

std::vector<QWidget *> alignedChildrenInOrder(QWidget *parent)
{
    std::vector<QWidget *> children;
    for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && alignOf(child) != TAlign::alNone)
            children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *a, const QWidget *b) { return alignOrderOf(a) < alignOrderOf(b); });
    return children;
}

} // namespace

void setAlign(QWidget *control, TAlign align)
{
    if (!control->property(kAlignOrderProperty).isValid()) {
        int next = 1;
        if (QWidget *parent = control->parentWidget()) {
            for (const QWidget *sibling : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                next = std::max(next, alignOrderOf(sibling) + 1);
        }
        control->setProperty(kAlignOrderProperty, next);
    }
    control->setProperty(kAlignProperty, static_cast<int>(align));
    AlignLayout::watch(control);
    if (control->parentWidget())
        AlignLayout::arrange(control->parentWidget());
}

TAlign alignOf(const QWidget *control)
{
    const QVariant v = control->property(kAlignProperty);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::alNone;
}

AlignLayout::AlignLayout(QWidget *parent)
    : QObject(parent)
    , parent_(parent)
{
    setObjectName(QStringLiteral("framework_alignLayout"));
    parent->installEventFilter(this);
}

AlignLayout *AlignLayout::of(QWidget *parent, bool create)
{
    auto *layout = parent->findChild<AlignLayout *>(QString(), Qt::FindDirectChildrenOnly);
    if (!layout && create)
        layout = new AlignLayout(parent);
    return layout;
}

void AlignLayout::watch(QWidget *child)
{
    QWidget *parent = child->parentWidget();
    if (!parent)
        return;
    AlignLayout *layout = of(parent, true);
    child->removeEventFilter(layout);
    child->installEventFilter(layout);
}

void AlignLayout::arrange(QWidget *parent)
{
    of(parent, true)->arrangeNow();
}

bool AlignLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The parent's new size, or an aligned child whose own size changed (a splitter drag).
        if (watched == parent_ || static_cast<QWidget *>(watched)->parentWidget() == parent_)
            arrangeNow();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched != parent_)
            arrangeNow();
        break;
    default:
        break;
    }
    return false;
}

void AlignLayout::arrangeNow()
{
    // Placing a child resizes it, and that resize comes back here; one pass places them all.
    if (arranging_)
        return;
    arranging_ = true;
    const std::vector<QWidget *> children = alignedChildrenInOrder(parent_);
    QRect space = parent_->contentsRect();
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (QWidget *child : children) {
            if (child->isHidden() || alignOf(child) != pass)
                continue;
            switch (pass) {
            case TAlign::alTop:
                child->setGeometry(space.left(), space.top(), space.width(), child->height());
                space.setTop(space.top() + child->height());
                break;
            case TAlign::alBottom:
                child->setGeometry(space.left(), space.bottom() + 1 - child->height(), space.width(), child->height());
                space.setBottom(space.bottom() - child->height());
                break;
            case TAlign::alLeft:
                child->setGeometry(space.left(), space.top(), child->width(), space.height());
                space.setLeft(space.left() + child->width());
                break;
            case TAlign::alRight:
                child->setGeometry(space.right() + 1 - child->width(), space.top(), child->width(), space.height());
                space.setRight(space.right() - child->width());
                break;
            case TAlign::alClient:
                child->setGeometry(space);
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    arranging_ = false;
}

} // namespace framework
