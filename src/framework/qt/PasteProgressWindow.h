// The small window that shows how far a paste has come: items and bytes done of all, the item
// under way, a bar and Cancel. It blocks nothing: the main window keeps working beside it.
// Closing it (its title bar, Escape) cancels the paste as its button does; it stays until the
// paste has ended, showing that it is being cancelled. A cancel is heard between two chunks, so
// when the paste has not stopped within kHeldAfter the file system is still holding the call
// under way: the window says so, naming the item, and its button becomes Close, which lets the
// window go while the paste stops on its own once the call returns. Its labels are named
// "items", "bytes", "current" and "held" (hidden until then), its bar "bar" and its button
// "cancel".
#pragma once

#include "shell/Paste.h"

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace framework::qt {

class PasteProgressWindow : public QDialog
{
    Q_OBJECT

public:
    // itemUnderWay: the source path the paste works on now, asked when the window says what the
    // file system holds (the progress shown may lag behind it); none: the one shown last.
    PasteProgressWindow(shell::PasteMode mode, std::function<void()> cancel, QWidget *parent,
                        std::function<std::string()> itemUnderWay = {});

    void setProgress(const shell::PasteProgress &progress);

    // The bar's position out of kBarSteps: by bytes where there are any, else by items; never
    // past the end when the sources grew meanwhile.
    static constexpr int kBarSteps = 1000;
    static int barPosition(const shell::PasteProgress &progress);

    void reject() override;

    static constexpr std::chrono::milliseconds kHeldAfter{250};
    // What the window says when the file system holds the item under way (a source path, raw
    // bytes; empty before the first item).
    static QString heldText(const std::string &itemUnderWay);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requestCancel();
    void showHeld();

    std::function<void()> cancel_;
    std::function<std::string()> itemUnderWay_;
    std::string underWay_;
    bool held_ = false; // the cancel was not heard within kHeldAfter
    QTimer heldTimer_;
    QLabel *items_;
    QLabel *bytes_;
    QLabel *current_;
    QLabel *heldLabel_;
    QProgressBar *bar_;
    QPushButton *cancelButton_;
};

} // namespace framework::qt
