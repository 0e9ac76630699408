/*
 * Ties a form's content size, first show and keyboard cycle to its window. Sizes from code and
 * from the window both pass through nativeContentResized(), whose setBounds() lays out the aligned
 * controls. The tab cycle is collected afresh at each request, and handed to the peer when a
 * control reports a change.
 */
#include "framework/TForm.h"

#include "framework/Peers.h"
#include "framework/TApplication.h"

#include <algorithm>

namespace framework {
namespace {

// A stop comes before the stops inside it, and a hidden child drops out with everything it holds.
// Tab orders compare only among siblings.
void collectTabStops(const TWinControl &parent, std::vector<TControl *> &cycle)
{
    std::vector<TControl *> children;
    for (TControl *child : parent.Controls()) {
        if (child->Visible())
            children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl *a, const TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl *child : children) {
        if (child->TabStop())
            cycle.push_back(child);
        if (const auto *holder = dynamic_cast<const TWinControl *>(child))
            collectTabStops(*holder, cycle);
    }
}

} // namespace

TForm::TForm()
    : TWinControl(nullptr)
{
    attachPeer(backend::createFormPeer(*this));
}

TForm::~TForm()
{
    destroyPeer();
}

FormPeer *TForm::formPeer() const
{
    return static_cast<FormPeer *>(peer());
}

void TForm::setCaption(const std::string &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    formPeer()->setCaption(caption_);
}

void TForm::setClientSize(int width, int height)
{
    // The content's size until the window tells otherwise: a shown window reports what its
    // content really got (a scroll bar may take some width) while it resizes, and that stands.
    nativeContentResized({width, std::max(height, minimumContentHeight_)});
    // The window gets the height asked for even where the content is higher: with a minimum of
    // 700, a height of 600 gives content of 700 in a window of 600.
    formPeer()->setClientSize({width, height});
}

void TForm::setMinimumContentHeight(int height)
{
    minimumContentHeight_ = height;
    formPeer()->setMinimumContentHeight(height);
}

void TForm::nativeContentResized(TSize size)
{
    setBounds(Left(), Top(), size.Width, size.Height);
}

void TForm::Show(TShowState state)
{
    // Stored first, so that ShowState() already answers correctly when setVisible() reaches the
    // peer.
    showState_ = state;
    setVisible(true);
}

void TForm::doCreate()
{
    if (!OnCreate)
        return;
    // An error ends the handler, shows in the error box, and the start goes on.
    runGuarded([this] { OnCreate(this); });
}

std::vector<TControl *> TForm::tabCycle() const
{
    std::vector<TControl *> cycle;
    collectTabStops(*this, cycle);
    return cycle;
}

TControl *TForm::nextTabStop(const TControl *current, bool forward) const
{
    const std::vector<TControl *> cycle = tabCycle();
    if (cycle.empty())
        return nullptr;
    const auto at = std::find(cycle.begin(), cycle.end(), current);
    if (at == cycle.end())
        return forward ? cycle.front() : cycle.back();
    const std::size_t i = static_cast<std::size_t>(at - cycle.begin());
    // Adding the size before subtracting keeps the unsigned index from going below zero: with
    // three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    return forward ? cycle[(i + 1) % cycle.size()] : cycle[(i + cycle.size() - 1) % cycle.size()];
}

void TForm::tabOrderChanged()
{
    if (formPeer())
        formPeer()->setTabCycle(tabCycle());
}

void TForm::nativeActivated()
{
    if (activatedBefore_)
        return;
    // Later activations stop at the test above, so the focus stays where it was.
    activatedBefore_ = true;
    const std::vector<TControl *> cycle = tabCycle();
    if (!cycle.empty())
        cycle.front()->SetFocus();
}

} // namespace framework
