// The small window that shows how far a paste has come: items and bytes done of all, the item
// under way, a bar and Cancel. It blocks nothing: the main window keeps working beside it.
// Closing it (its title bar, Escape) cancels the paste as its button does; it stays until the
// paste has ended, showing that it is being cancelled. Its labels are named "items", "bytes"
// and "current", its bar "bar" and its button "cancel".
#pragma once

#include "shell/Paste.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace framework::qt {

class PasteProgressWindow : public QDialog
{
    Q_OBJECT

public:
    PasteProgressWindow(shell::PasteMode mode, std::function<void()> cancel, QWidget *parent);

    void setProgress(const shell::PasteProgress &progress);

    // The bar's position out of kBarSteps: by bytes where there are any, else by items; never
    // past the end when the sources grew meanwhile.
    static constexpr int kBarSteps = 1000;
    static int barPosition(const shell::PasteProgress &progress);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requestCancel();

    std::function<void()> cancel_;
    QLabel *items_;
    QLabel *bytes_;
    QLabel *current_;
    QProgressBar *bar_;
    QPushButton *cancelButton_;
};

} // namespace framework::qt
