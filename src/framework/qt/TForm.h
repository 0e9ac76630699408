// A top-level form: a caption, a client area that scrolls vertically when too low, and the
// creation event that runs once the form and its controls exist, before the first show.
#pragma once

#include "framework/Events.h"

#include <QWidget>

class QScrollArea;

namespace framework {

class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // The parent of the form's controls; aligned children fill it.
    QWidget *clientArea() const { return client_; }
    QScrollArea *scrollArea() const { return scroll_; }
    void setClientSize(int width, int height);
    // Below this client height the content scrolls vertically.
    void setMinimumContentHeight(int height);

    // Runs OnCreate; an error in it is shown in the error box and the start goes on.
    void doCreate();

    TNotifyEvent OnCreate;

private:
    QScrollArea *scroll_ = nullptr;
    QWidget *client_ = nullptr;
};

} // namespace framework
