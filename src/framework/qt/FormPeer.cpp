#include "framework/qt/FormPeer.h"

#include "framework/TForm.h"
#include "framework/qt/Text.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace framework::qt {

// Tells the form of what happens to its window: the content's new size and the first activation.
class FormPeer::Events : public QObject
{
public:
    Events(TForm &form, QWidget *window, QWidget *client)
        : QObject(window)
        , form_(form)
        , window_(window)
        , client_(client)
    {
        window->installEventFilter(this);
        client->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == client_ && event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            form_.nativeContentResized({size.width(), size.height()});
        } else if (watched == window_ && event->type() == QEvent::WindowActivate) {
            form_.nativeActivated();
        }
        return false;
    }

private:
    TForm &form_;
    QWidget *window_;
    QWidget *client_;
};

FormPeer::FormPeer(TForm &form)
    : Peer(form, new QWidget)
    , form_(form)
{
    auto *layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(widget_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // only the controls take part in the Tab cycle
    // The content follows the window's width; only a window lower than the content's minimum
    // height scrolls, and only vertically.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("framework_clientArea"));
    scroll_->setWidget(client_);
    layout->addWidget(scroll_);
    events_ = new Events(form, widget_, client_);
}

FormPeer::~FormPeer()
{
    // The window goes now: nothing it reports on its way out reaches the form any more.
    delete events_.data();
}

void FormPeer::setBounds(const TRect &)
{
    // The form's bounds are its content's size, which the window reports; the window's own size
    // is set through setClientSize.
}

void FormPeer::setVisible(bool visible)
{
    if (!widget_)
        return;
    if (!visible) {
        widget_->hide();
        return;
    }
    if (shownBefore_) {
        widget_->show();
        return;
    }
    shownBefore_ = true;
    switch (form_.ShowState()) {
    case TShowState::Maximized:
        widget_->showMaximized();
        break;
    case TShowState::MinimizedNoActivate:
        widget_->setAttribute(Qt::WA_ShowWithoutActivating);
        widget_->showMinimized();
        widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case TShowState::Normal:
        widget_->show();
        break;
    }
}

void FormPeer::setCaption(const std::string &caption)
{
    if (widget_)
        widget_->setWindowTitle(fromText8(caption));
}

void FormPeer::setClientSize(TSize size)
{
    if (!widget_)
        return;
    widget_->resize(size.Width, size.Height);
    // A shown window may keep its content's size (the window's minimum, a scroll bar that stays):
    // then no resize comes, and the form must hear what its content has all the same.
    if (widget_->isVisible() && client_)
        form_.nativeContentResized({client_->width(), client_->height()});
}

void FormPeer::setMinimumContentHeight(int height)
{
    if (client_)
        client_->setMinimumHeight(height);
}

void FormPeer::setTabCycle(const std::vector<TControl *> &cycle)
{
    QWidget *previous = nullptr;
    for (const TControl *control : cycle) {
        const NativePeer *peer = nativePeerOf(control);
        QWidget *widget = peer ? peer->widget() : nullptr;
        if (!widget || widget->window() != widget_)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace framework::qt

std::unique_ptr<framework::FormPeer> framework::backend::createFormPeer(TForm &form)
{
    return std::make_unique<qt::FormPeer>(form);
}
