// A single-line edit box holding 8-bit text (UTF-8 on Linux) byte for byte.
#pragma once

#include "framework/ClickTracker.h"
#include "framework/Events.h"

#include <QLineEdit>

#include <string>

namespace framework {

class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    const std::string &text8() const { return text_; }
    // Writes the text when it differs byte-wise, then raises OnChange inside the write (also
    // before the box has its native window). The same text raises nothing.
    void setText8(const std::string &text);

    // Every change of the text: by setText8() or by the user where the box is not read-only.
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::string text_;
    ClickTracker click_;
};

} // namespace framework
