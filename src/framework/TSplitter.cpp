#include "framework/TSplitter.h"

#include "framework/Peers.h"

#include <algorithm>

namespace framework {

namespace splitter {

int largestSize(int parentClientWidth, int splitterWidth, int otherSideControlsWidth, int minSize)
{
    return parentClientWidth - splitterWidth - otherSideControlsWidth - minSize;
}

int sizeFor(int startSize, int startX, int x, int largest, int minSize)
{
    const int size = std::min(startSize + (x - startX), largest);
    return size <= minSize ? 0 : size;
}

} // namespace splitter

TSplitter::TSplitter(TWinControl *parent)
    : TControl(parent)
{
    setCursor(TCursor::crHSplit);
    attachPeer(backend::createSplitterPeer(*this));
}

TSplitter::~TSplitter()
{
    destroyPeer();
}

SplitterPeer *TSplitter::splitterPeer() const
{
    return static_cast<SplitterPeer *>(peer());
}

int TSplitter::largestSize() const
{
    const TWinControl *parent = Parent();
    int others = 0;
    for (const TControl *sibling : parent->Controls()) {
        if (sibling == this || sibling == control_ || !sibling->Visible())
            continue;
        if (sibling->Align() == TAlign::alLeft || sibling->Align() == TAlign::alRight)
            others += sibling->Width();
    }
    return splitter::largestSize(parent->ClientRect().Width, Width(), others, minSize_);
}

void TSplitter::moveLine(int size)
{
    newSize_ = size;
    if (control_)
        splitterPeer()->showDragLine(control_->Left() + size);
}

void TSplitter::mouseDown(TMouseButton button, TPoint position)
{
    if (button != TMouseButton::mbLeft || !control_ || !Parent() || dragging_)
        return;
    dragging_ = true;
    startX_ = Left() + position.X;
    startSize_ = control_->Width();
    moveLine(startSize_);
    splitterPeer()->grabKeyboard(true);
}

void TSplitter::mouseMove(TPoint position)
{
    if (dragging_ && control_)
        moveLine(splitter::sizeFor(startSize_, startX_, Left() + position.X, largestSize(), minSize_));
}

void TSplitter::mouseUp(TMouseButton button, TPoint position)
{
    if (!dragging_ || button != TMouseButton::mbLeft)
        return;
    if (control_)
        moveLine(splitter::sizeFor(startSize_, startX_, Left() + position.X, largestSize(), minSize_));
    endDrag(true);
}

void TSplitter::nativeEscape()
{
    if (dragging_)
        endDrag(false);
}

void TSplitter::endDrag(bool apply)
{
    dragging_ = false;
    splitterPeer()->grabKeyboard(false);
    splitterPeer()->hideDragLine();
    if (!apply || !control_ || newSize_ == control_->Width())
        return;
    control_->setWidth(newSize_); // an aligned control: the parent lays out its children again
}

} // namespace framework
