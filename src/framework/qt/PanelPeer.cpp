/*
 * Draws a panel's caption and raised edge over a background that Qt fills first. A caption set on
 * the peer is converted, stored in the widget and drawn at the next paint.
 */
#include "framework/qt/PanelPeer.h"

#include "framework/TPanel.h"
#include "framework/qt/Text.h"

#include <QPainter>

namespace framework::qt {
namespace {

class PanelWidget : public QWidget
{
public:
    explicit PanelWidget(QWidget *parent)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
    }

    void setCaption(const QString &caption)
    {
        // An unchanged caption costs no repaint.
        if (caption == caption_)
            return;
        caption_ = caption;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect r = rect();
        if (!caption_.isEmpty()) {
            // The caption keeps clear of the edge: a BevelWidth of 1 would leave it 98 by 38
            // pixels of a 100 by 40 panel.
            const int edge = TPanel::BevelWidth;
            painter.drawText(r.adjusted(edge, edge, -edge, -edge), Qt::AlignCenter, caption_);
        }
        // The edge stays in the system's light and shadow colours whatever the panel's colour is.
        const QPalette &p = palette();
        painter.setPen(p.color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn after the light lines, so the two shared corners, bottom left and top right, end
        // up dark. QRect's right and bottom are the last pixels inside, 99 and 39 for a 100 by 40
        // panel, so no line falls outside.
        painter.setPen(p.color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

private:
    QString caption_;
};

} // namespace

PanelPeer::PanelPeer(TPanel &panel)
    : Peer(panel, new PanelWidget(parentContainerOf(panel)))
{
}

void PanelPeer::setCaption(const std::string &caption)
{
    if (widget_)
        static_cast<PanelWidget *>(widget_.data())->setCaption(fromText8(caption));
}

} // namespace framework::qt

std::unique_ptr<framework::PanelPeer> framework::backend::createPanelPeer(TPanel &panel)
{
    return std::make_unique<qt::PanelPeer>(panel);
}
