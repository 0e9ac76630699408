#include "framework/TForm.h"

#include "framework/TApplication.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace framework {

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // only the controls take part in the Tab cycle
    // The content follows the window's width; only a window lower than the content's minimum
    // height scrolls, and only vertically. Aligned children of the client area are placed by
    // AlignLayout whenever its size changes.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("framework_clientArea"));
    scroll_->setWidget(client_);
    layout->addWidget(scroll_);
}

void TForm::setClientSize(int width, int height)
{
    resize(width, height);
}

void TForm::setMinimumContentHeight(int height)
{
    client_->setMinimumHeight(height);
}

void TForm::doCreate()
{
    if (!OnCreate)
        return;
    // An error ends the handler, shows in the error box, and the start goes on.
    try {
        OnCreate(this);
    } catch (...) {
        if (auto *app = TApplication::instance())
            app->handleCurrentException();
    }
}

} // namespace framework
