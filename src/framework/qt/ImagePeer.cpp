/*
 * Paints an image's picture and passes mouse and keys on to the image or its link behaviour. No
 * picture is kept here: pictureChanged only asks for a repaint, and the paint that follows fetches
 * the current pixels from the image.
 */
#include "framework/qt/ImagePeer.h"

#include "framework/TImage.h"
#include "framework/qt/Link.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace framework::qt {
namespace {

class ImageWidget : public QWidget, public LinkWidget
{
public:
    ImageWidget(TImage &image, QWidget *parent)
        : QWidget(parent)
        , LinkWidget(image)
        , image_(image)
    {
    }

    // A picture has no text: a link on one is read by its accessible name alone.
    QString linkText() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const TBitmap32 &picture = image_.shownPicture();
        // Rows are packed at 4 bytes a pixel, so a picture 100 pixels wide has a stride of 400
        // bytes. Without the stride argument QImage would assume its own row layout.
        if (!picture.isEmpty()) {
            // The image keeps the pixels; the QImage only looks at them for this paint.
            const QImage shown(reinterpret_cast<const uchar *>(picture.data()), picture.Width(), picture.Height(),
                               static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(this);
            painter.drawImage(QPoint(0, 0), shown);
        }
        // Drawn last so that the mark lies over the picture, and outside the test above so that an
        // empty picture still shows its focus.
        paintLinkFocus(this);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The link takes its activation keys first; the others go to QWidget, which leaves them
        // for the parent.
        if (!linkKeyPressed(event))
            QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The focus mark is painted only while the widget has the focus, so both gaining and
        // losing it need a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    // QWidget's handlers are left out on purpose: they would ignore the event, sending it on to
    // the parent, and the double-click one would call mousePressEvent and report a Press as well.
    void mousePressEvent(QMouseEvent *event) override { reportMouse(image_, MouseAction::Press, *event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { reportMouse(image_, MouseAction::DoubleClick, *event); }
    void mouseReleaseEvent(QMouseEvent *event) override { reportMouse(image_, MouseAction::Release, *event); }
    void mouseMoveEvent(QMouseEvent *event) override { reportMouse(image_, MouseAction::Move, *event); }

private:
    TImage &image_;
};

} // namespace

ImagePeer::ImagePeer(TImage &image)
    : Peer(image, new ImageWidget(image, parentContainerOf(image)))
{
}

void ImagePeer::pictureChanged()
{
    if (widget_)
        widget_->update();
}

// The flag is not needed: the link code asks the control itself through IsLink.
void ImagePeer::setLink(bool)
{
    linkChanged(widget_);
}

} // namespace framework::qt

std::unique_ptr<framework::ImagePeer> framework::backend::createImagePeer(TImage &image)
{
    return std::make_unique<qt::ImagePeer>(image);
}
