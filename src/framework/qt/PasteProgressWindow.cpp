#include "framework/qt/PasteProgressWindow.h"

#include "framework/qt/Text.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace framework::qt {
namespace {

constexpr int kNameWidth = 420; // pixels for the name under way, elided in the middle

QString sizeText(std::uint64_t bytes)
{
    return QLocale().formattedDataSize(static_cast<qint64>(std::min<std::uint64_t>(bytes, INT64_MAX)), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

} // namespace

PasteProgressWindow::PasteProgressWindow(shell::PasteMode mode, std::function<void()> cancel, QWidget *parent,
                                         std::function<std::string()> itemUnderWay)
    : QDialog(parent)
    , cancel_(std::move(cancel))
    , itemUnderWay_(std::move(itemUnderWay))
    , items_(new QLabel(this))
    , bytes_(new QLabel(this))
    , current_(new QLabel(this))
    , heldLabel_(new QLabel(this))
    , bar_(new QProgressBar(this))
    , cancelButton_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(mode == shell::PasteMode::Copy ? QStringLiteral("Copying") : QStringLiteral("Moving"));
    setModal(false);
    items_->setObjectName(QStringLiteral("items"));
    bytes_->setObjectName(QStringLiteral("bytes"));
    current_->setObjectName(QStringLiteral("current"));
    current_->setTextFormat(Qt::PlainText); // a file name is never markup
    current_->setFixedWidth(kNameWidth);
    heldLabel_->setObjectName(QStringLiteral("held"));
    heldLabel_->setTextFormat(Qt::PlainText);
    heldLabel_->setWordWrap(true);
    heldLabel_->setFixedWidth(kNameWidth);
    heldLabel_->hide();
    heldTimer_.setSingleShot(true);
    heldTimer_.setInterval(kHeldAfter);
    connect(&heldTimer_, &QTimer::timeout, this, [this] { showHeld(); });
    bar_->setObjectName(QStringLiteral("bar"));
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (held_)
            hide();
        else
            requestCancel();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(items_);
    layout->addWidget(bytes_);
    layout->addWidget(current_);
    layout->addWidget(heldLabel_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setProgress({});
}

int PasteProgressWindow::barPosition(const shell::PasteProgress &progress)
{
    const auto part = [](std::uint64_t done, std::uint64_t total) {
        // Long double keeps the ratio right for sizes past 2^53 bytes.
        return static_cast<int>(static_cast<long double>(std::min(done, total)) * kBarSteps / total);
    };
    if (progress.bytesTotal > 0)
        return part(progress.bytesDone, progress.bytesTotal);
    if (progress.itemsTotal > 0)
        return part(progress.itemsDone, progress.itemsTotal);
    return 0;
}

void PasteProgressWindow::setProgress(const shell::PasteProgress &progress)
{
    const std::uint64_t items = std::max(progress.itemsDone, progress.itemsTotal);
    items_->setText(QStringLiteral("%1 of %2 items").arg(QLocale().toString(static_cast<qulonglong>(progress.itemsDone)),
                                                         QLocale().toString(static_cast<qulonglong>(items))));
    bytes_->setText(QStringLiteral("%1 of %2")
                        .arg(sizeText(progress.bytesDone), sizeText(std::max(progress.bytesDone, progress.bytesTotal))));
    underWay_ = progress.currentName;
    const QString name = fromText8(progress.currentName);
    current_->setText(current_->fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth));
    current_->setToolTip(name);
    bar_->setValue(barPosition(progress));
}

void PasteProgressWindow::requestCancel()
{
    if (!cancelButton_->isEnabled())
        return;
    cancelButton_->setEnabled(false);
    cancelButton_->setText(QStringLiteral("Cancelling\u2026"));
    heldTimer_.start();
    if (cancel_)
        cancel_();
}

QString PasteProgressWindow::heldText(const std::string &itemUnderWay)
{
    const QString stopped = QStringLiteral("The paste is cancelled; what it made of that item goes once the file "
                                           "system answers.");
    if (itemUnderWay.empty())
        return QStringLiteral("The file system has not answered yet. ") + stopped;
    return QStringLiteral("The file system still holds \"%1\". ").arg(fromText8(itemUnderWay)) + stopped;
}

void PasteProgressWindow::showHeld()
{
    held_ = true;
    heldLabel_->setText(heldText(itemUnderWay_ ? itemUnderWay_() : underWay_));
    heldLabel_->show();
    adjustSize(); // as tall as the lines it says them in
    cancelButton_->setText(QStringLiteral("Close"));
    cancelButton_->setEnabled(true);
    cancelButton_->setFocus();
}

void PasteProgressWindow::reject()
{
    if (held_)
        hide();
    else
        requestCancel(); // the window goes when the paste has stopped
}

void PasteProgressWindow::closeEvent(QCloseEvent *event)
{
    if (held_)
        return; // let it go: the paste ends on its own
    event->ignore();
    requestCancel();
}

} // namespace framework::qt
