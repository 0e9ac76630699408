/*
 * Shows a caption in a QLabel, reports the mouse to the control and lets the label act as a link.
 * Captions go in through setCaption, while textExtent answers how much room a text needs, whether
 * or not it is the one on show. Link keys and the focus mark come from LinkWidget, called from the
 * widget's own event handlers.
 */
#include "framework/qt/LabelPeer.h"

#include "framework/TLabel.h"
#include "framework/qt/Link.h"
#include "framework/qt/Text.h"
#include "framework/qt/ValueTypes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace framework::qt {
namespace {

class LabelWidget : public QLabel, public LinkWidget
{
public:
    LabelWidget(TControl &control, QWidget *parent)
        : QLabel(parent)
        , LinkWidget(control)
        , control_(control)
    {
        // Left to itself, QLabel guesses the format, and a caption that looks like HTML would be
        // rendered as rich text.
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(false);
        setMargin(0);
    }

    QString linkText() const override { return text(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter and Space are used up here only when the control is a link; otherwise the key
        // takes QLabel's usual way.
        if (!linkKeyPressed(event))
            QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        paintLinkFocus(this);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLabel::focusOutEvent(event);
        update();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        reportMouse(control_, MouseAction::Press, *event);
        // Accepting keeps the press from going on to the parent widget, which would see it as its
        // own.
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        reportMouse(control_, MouseAction::DoubleClick, *event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Accepted before the report, so that the event is not touched again once the control has
        // been told.
        event->accept();
        reportMouse(control_, MouseAction::Release, *event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        reportMouse(control_, MouseAction::Move, *event);
        QLabel::mouseMoveEvent(event);
    }

private:
    TControl &control_;
};

} // namespace

LabelPeer::LabelPeer(TLabel &label)
    : Peer(label, new LabelWidget(label, parentContainerOf(label)))
{
}

void LabelPeer::setCaption(const std::string &caption)
{
    if (widget_)
        static_cast<QLabel *>(widget_.data())->setText(fromText8(caption));
}

void LabelPeer::setLink(bool)
{
    linkChanged(widget_);
}

// Measures without changing the label. The caption on show gets the label's own size hint; another
// text is measured from the font as a single line, where a line break counts as a space. Without a
// widget the result is a default TSize.
TSize LabelPeer::textExtent(const std::string &text) const
{
    auto *label = static_cast<QLabel *>(widget_.data());
    if (!label)
        return {};
    const QString shown = fromText8(text);
    if (label->text() == shown)
        return toTSize(label->sizeHint()); // what the label itself asks for, margins and all
    return toTSize(label->fontMetrics().size(Qt::TextSingleLine, shown));
}

} // namespace framework::qt

std::unique_ptr<framework::LabelPeer> framework::backend::createLabelPeer(TLabel &label)
{
    return std::make_unique<qt::LabelPeer>(label);
}
