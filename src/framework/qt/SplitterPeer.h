// A splitter on Qt: a thin widget that hands the mouse to the splitter's rules and, while a drag
// runs, shows the hatched line in the parent and takes Escape from wherever the focus is.
#pragma once

#include "framework/qt/ControlPeer.h"

namespace framework::qt {

class SplitterPeer : public Peer<framework::SplitterPeer>
{
public:
    explicit SplitterPeer(TSplitter &splitter);
    ~SplitterPeer() override;

    // The line of the running drag; null while none runs.
    QWidget *dragLine() const { return line_; }

    void showDragLine(int left) override;
    void hideDragLine() override;
    void grabKeyboard(bool on) override;

protected:
    bool fillsBackground() const override { return false; }

private:
    TSplitter &splitter_;
    QPointer<QWidget> line_;
};

} // namespace framework::qt
