// The base of every control: its place in the parent, alignment, visibility, colour, font,
// cursor, accessible name and click, kept here and handed to the control's peer, the backend
// object that shows it with the toolkit's own window (see Peers.h).
//
// A control's native window (its "handle") comes into being when the form is first shown, not
// when the control is made; until then every property is kept here and the peer takes it over
// when it creates the window. HandleAllocated() tells which of the two holds, and the event
// dispatch depends on it (Events.h).
#pragma once

#include "framework/Events.h"
#include "framework/TObject.h"
#include "framework/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace framework {

class ControlPeer;
class TForm;
class TWinControl;

class TControl : public TObject
{
public:
    // The control belongs to parent (null only for a form), which destroys it with itself.
    explicit TControl(TWinControl *parent);
    ~TControl() override;

    const std::string &Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    TWinControl *Parent() const { return parent_; }
    // The form the control lies on; the form itself for a form.
    TForm *form() const;

    // Place and size in the parent's client area.
    const TRect &BoundsRect() const { return bounds_; }
    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }
    void setBounds(const TRect &bounds);
    void setBounds(int left, int top, int width, int height) { setBounds(TRect{left, top, width, height}); }
    void setLeft(int left) { setBounds(left, bounds_.Top, bounds_.Width, bounds_.Height); }
    void setTop(int top) { setBounds(bounds_.Left, top, bounds_.Width, bounds_.Height); }
    void setWidth(int width) { setBounds(bounds_.Left, bounds_.Top, width, bounds_.Height); }
    void setHeight(int height) { setBounds(bounds_.Left, bounds_.Top, bounds_.Width, height); }

    // An aligned control takes its place from the parent's client area (AlignLayout.h); the
    // parent lays out its aligned children again whenever one of them is aligned, shown, hidden
    // or resized, and whenever its own size changes.
    TAlign Align() const { return align_; }
    void setAlign(TAlign align);
    int alignOrder() const { return alignOrder_; }

    // A control written visible shows once its parent does; a form starts hidden. Written only
    // when it changes.
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    // Visible, and so are all its parents.
    bool Showing() const;

    // The background colour; a label shows its parent's colour behind its text.
    TColor Color() const { return color_; }
    void setColor(TColor color);
    // The control's own font, or its parent's while ParentFont holds (a font set on the control
    // ends that).
    const TFont &Font() const;
    void setFont(const TFont &font);
    bool ParentFont() const { return parentFont_; }
    TCursor Cursor() const { return cursor_; }
    void setCursor(TCursor cursor);

    // What assistive technology reads. A control whose text does not say what it is carries a
    // name; a label whose text is a value keeps its text as its name, so that the value is
    // read, and says what the value means in its description.
    const std::string &AccessibleName() const { return accessibleName_; }
    void setAccessibleName(const std::string &name);
    const std::string &AccessibleDescription() const { return accessibleDescription_; }
    void setAccessibleDescription(const std::string &description);

    // A link: a control that the user clicks to go somewhere (the footer's logo and web
    // address). It is a tab stop, shows a focus mark while it has the focus, and Enter or Space
    // on it acts as a click, so the keyboard reaches what the mouse does; assistive technology
    // sees a link with an activate action. Writing it on makes the control a tab stop.
    bool IsLink() const { return link_; }
    void setLink(bool on);

    // Tab order counts within the parent; only tab stops that show take part in the keyboard
    // cycle (TForm::tabCycle). Controls that take input are tab stops of their own; a label or
    // an image only as a link.
    int TabOrder() const { return tabOrder_; }
    void setTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool on);

    bool Focused() const;
    void SetFocus();

    // Whether the control's native window exists, and its handle (0 while none exists).
    bool HandleAllocated() const;
    std::uintptr_t Handle() const;

    // A click: the left button pressed on the control and released while the pointer is still
    // over it; the second press of a double click makes no second click.
    TNotifyEvent OnClick;

    // The backend's view of the control.
    ControlPeer *peer() const { return peer_.get(); }

    // For the backend: the native window has come into being (once).
    virtual void handleCreated() {}
    // For the backend: the mouse on the control, positions in the control's own coordinates.
    void nativeMouseDown(TMouseButton button, TPoint position);
    void nativeMouseUp(TMouseButton button, TPoint position);
    void nativeDoubleClick(TMouseButton button, TPoint position);
    void nativeMouseMove(TPoint position) { mouseMove(position); }
    // For the backend: a link was activated without the mouse (Enter or Space while it has the
    // focus, or assistive technology's action): the same as a click.
    void nativeActivate();

protected:
    // Called by each concrete control's constructor with its peer, which then takes over every
    // property kept so far.
    void attachPeer(std::unique_ptr<ControlPeer> peer);
    // Called first by each concrete control's destructor: the native window goes while the
    // control can still answer what it reports on its way out.
    void destroyPeer();

    // The control's size changed.
    virtual void resized() {}
    virtual void mouseDown(TMouseButton, TPoint) {}
    virtual void mouseUp(TMouseButton, TPoint) {}
    virtual void mouseMove(TPoint) {}
    virtual void fontChanged() {}

    // Children that follow the parent's font learn of its change.
    void propagateFont();

private:
    friend class TWinControl;

    std::string name_;
    TWinControl *parent_;
    TRect bounds_;
    TAlign align_ = TAlign::alNone;
    int alignOrder_ = 0;
    bool visible_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentFont_ = true;
    TCursor cursor_ = TCursor::crDefault;
    std::string accessibleName_;
    std::string accessibleDescription_;
    bool link_ = false;
    int tabOrder_ = 0;
    bool tabStop_ = false;
    bool leftPressed_ = false; // a click under way
    std::unique_ptr<ControlPeer> peer_;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TWinControl *parent);
    ~TWinControl() override;

    // In the order they were made.
    const std::vector<TControl *> &Controls() const { return children_; }

    // The area the aligned children share, in the control's own coordinates: the whole control
    // unless a border takes some of it.
    virtual TRect ClientRect() const;

    // Lays out the aligned children (AlignLayout.h).
    void arrangeChildren();

protected:
    void resized() override;
    void fontChanged() override;

private:
    friend class TControl;
    void addChild(TControl *child);
    void removeChild(TControl *child);
    int nextAlignOrder();

    std::vector<TControl *> children_;
    bool arranging_ = false;
    int alignCounter_ = 0;
};

} // namespace framework
