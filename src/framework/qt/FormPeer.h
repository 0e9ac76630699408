// A form on Qt: a top-level window whose client area is a scroll area; the controls lie in a
// content widget that follows the window's width and scrolls vertically only when the window is
// lower than the content's minimum height.
#pragma once

#include "framework/qt/ControlPeer.h"

#include <QScrollArea>

namespace framework::qt {

class FormPeer : public Peer<framework::FormPeer>
{
public:
    explicit FormPeer(TForm &form);
    ~FormPeer() override;

    QWidget *container() const override { return client_; }
    QScrollArea *scrollArea() const { return scroll_; }

    void setBounds(const TRect &bounds) override;
    void setVisible(bool visible) override;
    void setCaption(const std::string &caption) override;
    void setClientSize(TSize size) override;
    void setMinimumContentHeight(int height) override;
    void setTabCycle(const std::vector<TControl *> &cycle) override;

private:
    class Events;

    TForm &form_;
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> client_;
    QPointer<Events> events_;
    bool shownBefore_ = false;
};

} // namespace framework::qt
