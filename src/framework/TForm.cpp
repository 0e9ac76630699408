#include "framework/TForm.h"

#include "framework/AlignLayout.h"
#include "framework/TApplication.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace framework {
namespace {

// The scrolled content: lays out its aligned children on every resize.
class ClientArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        AlignLayout::arrange(this);
    }
};

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // only the controls take part in the Tab cycle
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    client_ = new ClientArea;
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
    try {
        OnCreate(this);
    } catch (const std::exception &error) {
        if (auto *app = TApplication::instance())
            app->handleException(error);
    }
}

} // namespace framework
