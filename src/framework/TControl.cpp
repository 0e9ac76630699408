/*
 * Holds each control's properties and passes changes on to its peer, if it has one. Most setters
 * return on an equal value, store the new one and then tell the peer; attachPeer hands a new peer
 * what was stored before it existed. Mouse reports from the backend become OnClick. A size change
 * runs resized(), which in a TWinControl places the aligned children through setBounds, so a
 * layout travels down the tree. A TWinControl owns its children and deletes them after its own
 * peer.
 */
#include "framework/TControl.h"

#include "framework/AlignLayout.h"
#include "framework/Peers.h"
#include "framework/TForm.h"

#include <algorithm>

namespace framework {

// A control with a parent starts visible and one without starts hidden; visible_ is set directly,
// so no layout or tab cycle update runs here.
TControl::TControl(TWinControl *parent)
    : parent_(parent)
    , visible_(parent != nullptr)
{
    if (parent_)
        parent_->addChild(this);
}

// A derived destructor has usually dropped the peer already, and a second destroyPeer() does
// nothing. Leaving the parent's list is what lets the delete loop in ~TWinControl come to its end.
TControl::~TControl()
{
    destroyPeer();
    if (parent_)
        parent_->removeChild(this);
}

// Climbs to the topmost control. The result is null when that is no TForm, and also while a form's
// base destructor deletes the children, because its TForm part is gone by then; callers have to
// test it.
TForm *TControl::form() const
{
    const TControl *control = this;
    while (control->parent_)
        control = control->parent_;
    return dynamic_cast<TForm *>(const_cast<TControl *>(control));
}

void TControl::attachPeer(std::unique_ptr<ControlPeer> peer)
{
    peer_ = std::move(peer);
    if (!peer_)
        return;
    peer_->setBounds(bounds_);
    peer_->setColor(color_);
    // Font() and not font_, so that a control following its parent gets the inherited font.
    peer_->setFont(Font());
    peer_->setCursor(cursor_);
    if (!accessibleName_.empty())
        peer_->setAccessibleName(accessibleName_);
    if (!accessibleDescription_.empty())
        peer_->setAccessibleDescription(accessibleDescription_);
    if (link_)
        peer_->setLink(true);
    peer_->setTabStop(tabStop_);
    peer_->setVisible(visible_);
}

void TControl::destroyPeer()
{
    peer_.reset();
}

bool TControl::HandleAllocated() const
{
    return peer_ && peer_->handleAllocated();
}

std::uintptr_t TControl::Handle() const
{
    return peer_ ? peer_->nativeHandle() : 0;
}

void TControl::setBounds(const TRect &bounds)
{
    if (bounds == bounds_)
        return;
    // Compared before bounds_ is overwritten. A pure move, such as from 0, 0, 100, 20 to 10, 0,
    // 100, 20, leaves the control's own children where they are.
    const bool sizeChanged = bounds.Width != bounds_.Width || bounds.Height != bounds_.Height;
    bounds_ = bounds;
    if (peer_)
        peer_->setBounds(bounds_);
    if (sizeChanged)
        resized();
    // An aligned child whose size changed (a splitter drag) makes its siblings move over.
    if (align_ != TAlign::alNone && parent_)
        parent_->arrangeChildren();
}

void TControl::setAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    // The order is given once, at the first alignment, and kept through a spell of alNone, so a
    // control aligned again returns to its old turn. Zero means never aligned.
    if (align_ != TAlign::alNone && alignOrder_ == 0 && parent_)
        alignOrder_ = parent_->nextAlignOrder();
    if (parent_)
        parent_->arrangeChildren();
}

void TControl::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (peer_)
        peer_->setVisible(visible_);
    // Hiding or showing changes the room left to the aligned siblings, and the tab cycle leaves
    // hidden controls out, so both are worked out again.
    if (align_ != TAlign::alNone && parent_)
        parent_->arrangeChildren();
    if (parent_) {
        if (TForm *owner = form())
            owner->tabOrderChanged();
    }
}

bool TControl::Showing() const
{
    for (const TControl *control = this; control; control = control->parent_) {
        if (!control->visible_)
            return false;
    }
    return true;
}

void TControl::setColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    if (peer_)
        peer_->setColor(color_);
}

// Climbs through parents for as long as each follows its own parent; a form has none and ends the
// search with its own font_.
const TFont &TControl::Font() const
{
    if (parentFont_ && parent_)
        return parent_->Font();
    return font_;
}

void TControl::setFont(const TFont &font)
{
    parentFont_ = false;
    if (font == font_)
        return;
    font_ = font;
    if (peer_)
        peer_->setFont(font_);
    fontChanged();
}

// Leaves font_ alone, since Font() already yields the parent's new font. fontChanged() then
// carries the change further down, stopping at children with a font of their own.
void TControl::propagateFont()
{
    if (peer_)
        peer_->setFont(Font());
    fontChanged();
}

void TControl::setCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    if (peer_)
        peer_->setCursor(cursor_);
}

void TControl::setAccessibleName(const std::string &name)
{
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    if (peer_)
        peer_->setAccessibleName(accessibleName_);
}

void TControl::setAccessibleDescription(const std::string &description)
{
    if (description == accessibleDescription_)
        return;
    accessibleDescription_ = description;
    if (peer_)
        peer_->setAccessibleDescription(accessibleDescription_);
}

void TControl::setLink(bool on)
{
    if (on == link_)
        return;
    link_ = on;
    if (peer_)
        peer_->setLink(on);
    // Only switching on touches the tab stop; switching the link off leaves it set.
    if (on)
        setTabStop(true);
}

void TControl::nativeActivate()
{
    if (link_)
        fire(OnClick, this);
}

void TControl::nativeMouseDown(TMouseButton button, TPoint position)
{
    if (button == TMouseButton::mbLeft)
        leftPressed_ = true;
    mouseDown(button, position);
}

void TControl::nativeMouseUp(TMouseButton button, TPoint position)
{
    // Decided before the pressed flag is cleared and before mouseUp() can change the bounds.
    // Positions are the control's own, hence the rectangle at 0, 0: in a control of 100 by 20, a
    // release at 120, 5 makes no click.
    const bool click = button == TMouseButton::mbLeft && leftPressed_
        && TRect{0, 0, bounds_.Width, bounds_.Height}.contains(position);
    if (button == TMouseButton::mbLeft)
        leftPressed_ = false;
    mouseUp(button, position);
    if (click)
        fire(OnClick, this);
}

void TControl::nativeDoubleClick(TMouseButton button, TPoint)
{
    // The second press of a double click starts no second click.
    if (button == TMouseButton::mbLeft)
        leftPressed_ = false;
}

TWinControl::TWinControl(TWinControl *parent)
    : TControl(parent)
{
}

TWinControl::~TWinControl()
{
    destroyPeer();
    // Children go last to first; each takes itself out of the list.
    while (!children_.empty())
        delete children_.back();
}

void TWinControl::addChild(TControl *child)
{
    children_.push_back(child);
}

void TWinControl::removeChild(TControl *child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Counts from 1, which keeps 0 free as the mark of a control not yet aligned.
int TWinControl::nextAlignOrder()
{
    return ++alignCounter_;
}

TRect TWinControl::ClientRect() const
{
    return {0, 0, Width(), Height()};
}

void TWinControl::arrangeChildren()
{
    // Placing a child resizes it, and that comes back here; one pass places them all.
    if (arranging_)
        return;
    std::vector<TControl *> aligned;
    for (TControl *child : children_) {
        if (child->Align() != TAlign::alNone)
            aligned.push_back(child);
    }
    if (aligned.empty())
        return;
    // Children take their places in the order they were first aligned, not the order they were
    // made: if the second child was aligned first, it has order 1 and is placed before the first.
    std::stable_sort(aligned.begin(), aligned.end(),
                     [](const TControl *a, const TControl *b) { return a->alignOrder() < b->alignOrder(); });
    std::vector<AlignedChild> input;
    input.reserve(aligned.size());
    for (const TControl *child : aligned)
        input.push_back({child->Align(), child->Visible(), child->BoundsRect()});
    // Every rectangle is computed from the bounds as they stood before the pass; placed[i] belongs
    // to aligned[i]. Hidden children are passed along too, with their Visible flag.
    const std::vector<TRect> placed = alignedBounds(ClientRect(), input);
    arranging_ = true;
    for (std::size_t i = 0; i < aligned.size(); ++i)
        aligned[i]->setBounds(placed[i]);
    arranging_ = false;
}

void TWinControl::resized()
{
    arrangeChildren();
}

void TWinControl::fontChanged()
{
    for (TControl *child : children_) {
        if (child->ParentFont())
            child->propagateFont();
    }
}

void TControl::setTabOrder(int order)
{
    if (order == tabOrder_)
        return;
    tabOrder_ = order;
    if (TForm *owner = form())
        owner->tabOrderChanged();
}

void TControl::setTabStop(bool on)
{
    if (on == tabStop_)
        return;
    tabStop_ = on;
    // A constructor may set this before its peer is attached, as TEdit does; attachPeer then
    // passes the value on.
    if (peer())
        peer()->setTabStop(on);
    if (TForm *owner = form())
        owner->tabOrderChanged();
}

bool TControl::Focused() const
{
    return peer() && peer()->focused();
}

void TControl::SetFocus()
{
    if (peer())
        peer()->setFocus();
}

} // namespace framework
