#include "framework/AlignLayout.h"

#include "framework/TAlign.h"

#include <QVariant>

namespace framework {
namespace {
constexpr const char *kAlignProperty = "framework_align";
}

void setAlign(QWidget *control, TAlign align)
{
    control->setProperty(kAlignProperty, static_cast<int>(align));
    if (control->parentWidget())
        AlignLayout::arrange(control->parentWidget());
}

TAlign alignOf(const QWidget *control)
{
    const QVariant v = control->property(kAlignProperty);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::alNone;
}

void AlignLayout::arrange(QWidget *parent, const QMargins &margins)
{
    QRect space = parent->rect().marginsRemoved(margins);
    const auto children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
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
}

} // namespace framework
