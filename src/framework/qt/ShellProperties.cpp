/*
 * Shows an item's properties in two steps. The constructor puts up the name and a status line and
 * posts a read to reader_. The worker gathers what it finds in an Answer and hands it back with a
 * token of lifetime_, and fill() then swaps the status line for the real fields. Fields are made
 * by addField(), whose key becomes the widget's object name; field() and the removal of the status
 * line both find a field by that name.
 */
#include "framework/qt/ShellProperties.h"

#include "framework/qt/DesktopCommands.h"
#include "framework/qt/Text.h"
#include "framework/qt/WrappedValueText.h"

#include "shell/FileNames.h"
#include "shell/ItemProperties.h"
#include "shell/Namespace.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <optional>

namespace framework::qt {
namespace {

// Names, paths and the owner's name are bytes of the system's: shown by the panes' one rule.
QString text(const std::string &bytes)
{
    return fromText8(bytes);
}

// The kind as the desktop names it. Files are typed by their name alone: reading contents
// could hang on a slow or special file.
QString kindText(const shell::ItemProperties &properties, const std::string &name)
{
    QMimeDatabase mimeTypes;
    QMimeType type;
    switch (properties.type) {
    case shell::ItemProperties::Type::Folder:
        type = mimeTypes.mimeTypeForName(QStringLiteral("inode/directory"));
        break;
    case shell::ItemProperties::Type::Link:
        type = mimeTypes.mimeTypeForName(QStringLiteral("inode/symlink"));
        break;
    case shell::ItemProperties::Type::Special:
        return QStringLiteral("Special file");
    case shell::ItemProperties::Type::File:
        type = mimeTypes.mimeTypeForFile(text(name), QMimeDatabase::MatchExtension);
        break;
    }
    // The type is invalid when the MIME database lacks the name asked for. Otherwise description
    // and MIME name are joined, so notes.txt reads much like "plain text document (text/plain)".
    if (!type.isValid())
        return QStringLiteral("File");
    return QStringLiteral("%1 (%2)").arg(type.comment(), type.name());
}

// A folder is measured by its entries, and a missing count means it could not be read, which is
// not the same as 0 items. Anything else gives a rounded and an exact size: in an English locale
// 1536 becomes "1.50 KiB (1,536 bytes)".
QString sizeText(const shell::ItemProperties &properties)
{
    const QLocale locale;
    if (properties.type == shell::ItemProperties::Type::Folder) {
        if (!properties.folderItemCount)
            return QStringLiteral("unknown (the folder cannot be read)");
        const auto count = *properties.folderItemCount;
        return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(locale.toString(count));
    }
    const auto bytes = static_cast<qint64>(properties.size);
    return QStringLiteral("%1 (%2 bytes)").arg(locale.formattedDataSize(bytes), locale.toString(bytes));
}

// The seconds count from 1970 in UTC, while the text is in the machine's local time.
QString dateText(std::int64_t secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The dialog's constructor copies the hook into its task on the calling thread, so the worker does
// not touch this static. A hook therefore has to be set before the dialog is made; changing it
// later leaves a posted read as it was.
std::function<void()> &beforeReadHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

// What the worker found: the item's path, its status and names, or only whether a virtual item
// is a folder.
struct PropertiesDialog::Answer {
    // Empty for a virtual item. It decides which of the other two members counts: properties when
    // it is set, isFolder when it is not.
    std::optional<std::string> path;
    shell::ItemProperties properties;
    bool isFolder = false;
};

PropertiesDialog::PropertiesDialog(const shell::ItemIdList &item, QWidget *parent)
    : QDialog(parent)
    , form_(new QFormLayout)
{
    const QString name = QString::fromStdString(shell::Namespace::displayName(item)); // shown as it is
    setWindowTitle(QStringLiteral("Properties of %1").arg(name));
    addField(QStringLiteral("name"), QStringLiteral("Name:"), name);
    addField(QStringLiteral("status"), QStringLiteral("Status:"), QStringLiteral("Reading\u2026"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so it reports through rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(buttons);

    // The task works on its own copies of the item, the hook and the token. It passes the dialog's
    // pointer on without using it, because the dialog may be gone by the time the read ends;
    // widgets are touched only in fill().
    reader_.post([item, hook = beforeReadHook(), token = lifetime_.token(), this] {
        if (hook)
            hook();
        Answer answer;
        answer.path = shell::Namespace::fileSystemPath(item);
        if (answer.path)
            answer.properties = shell::ItemProperties::read(*answer.path);
        else
            answer.isFolder = shell::Namespace::isFolder(item);
        answerOnGuiThread(token, [this, answer = std::move(answer)] { fill(answer); });
    });
}

void PropertiesDialog::fill(const Answer &answer)
{
    // Removing a row renumbers the ones below it, so the walk goes from the last row up.
    // removeRow() also deletes the row's label and value, after which field("status") is empty.
    for (int row = form_->rowCount() - 1; row >= 0; --row) {
        if (auto *item = form_->itemAt(row, QFormLayout::FieldRole); item && item->widget()
            && item->widget()->objectName() == QLatin1String("status"))
            form_->removeRow(row);
    }
    if (const auto &path = answer.path) {
        const shell::ItemProperties &properties = answer.properties;
        const std::string ownName(shell::baseName(*path));
        addField(QStringLiteral("kind"), QStringLiteral("Kind:"), kindText(properties, ownName));
        addField(QStringLiteral("location"), QStringLiteral("Location:"), text(std::string(shell::folderName(*path))));
        // With an error, the fields that rest on the item's status are left out, and field()
        // returns an empty string for them.
        if (!properties.error.empty()) {
            addField(QStringLiteral("error"), QStringLiteral("Error:"), text(properties.error));
        } else {
            if (properties.type == shell::ItemProperties::Type::Link)
                addField(QStringLiteral("linkTarget"), QStringLiteral("Link target:"), text(properties.linkTarget));
            addField(QStringLiteral("size"), QStringLiteral("Size:"), sizeText(properties));
            addField(QStringLiteral("modified"), QStringLiteral("Modified:"), dateText(properties.modified));
            addField(QStringLiteral("accessed"), QStringLiteral("Accessed:"), dateText(properties.accessed));
            // The mode is written in octal, padded with zeros to four digits: 420 shows as 0644.
            addField(QStringLiteral("permissions"), QStringLiteral("Permissions:"),
                     QStringLiteral("%1 (%2)")
                         .arg(text(properties.permissionText))
                         .arg(properties.permissions, 4, 8, QLatin1Char('0')));
            // Both names go into one arg() call, which replaces the markers in a single pass, so a
            // "%2" inside an owner's name stays as it is.
            addField(QStringLiteral("owner"), QStringLiteral("Owner:"),
                     QStringLiteral("%1, group %2").arg(text(properties.owner), text(properties.group)));
        }
    } else {
        addField(QStringLiteral("kind"), QStringLiteral("Kind:"),
                 answer.isFolder ? QStringLiteral("Virtual folder") : QStringLiteral("Virtual item"));
    }
    // Set after the last field, so filled() being true means the fields can be read.
    filled_ = true;
    if (isVisible())
        adjustSize(); // as tall as the new lines, not as the status line was
}

void PropertiesDialog::setBeforeReadHookForTests(std::function<void()> hook)
{
    beforeReadHook() = std::move(hook);
}

// The value gets the dialog as its parent at once, since the constructor adds its first fields
// before form_ belongs to the window's layout, and field() searches direct children only. The
// title must end in its colon, as the last character is cut off for the accessible name.
void PropertiesDialog::addField(const QString &key, const QString &title, const QString &value)
{
    auto *shown = new WrappedValueText(value, this);
    shown->setObjectName(key);
    shown->setAccessibleName(title.chopped(1)); // "Name:" reads as "Name"
    form_->addRow(title, shown);
}

QString PropertiesDialog::field(const QString &key) const
{
    const auto *shown = findChild<WrappedValueText *>(key, Qt::FindDirectChildrenOnly);
    return shown ? shown->text() : QString();
}

void showProperties(QWidget *parent, const shell::ItemIdList &item)
{
    auto *dialog = new PropertiesDialog(item, parent);
    // Nobody keeps the pointer, so closing the window is what frees it, unless its parent goes
    // first.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

} // namespace framework::qt
