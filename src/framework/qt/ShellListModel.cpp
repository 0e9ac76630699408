#include "framework/ShellListModel.h"

#include "shell/FileOperations.h"
#include "shell/qt/ItemIcons.h"

#include <QDateTime>
#include <QLocale>
#include <QPromise>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace framework {
namespace {

using shell::ItemKind;

bool hasDetailColumns(const shell::ItemIdList &folder)
{
    if (folder.isDesktop() || folder.depth() > 1)
        return true;
    switch (folder.last().kind) {
    case ItemKind::Computer:
    case ItemKind::Network:
    case ItemKind::Internet:
    case ItemKind::ControlPanel:
    case ItemKind::Printers:
        return false;
    default:
        return true;
    }
}

const char *specialMimeType(shell::FileKind kind)
{
    switch (kind) {
    case shell::FileKind::Fifo: return "inode/fifo";
    case shell::FileKind::Socket: return "inode/socket";
    case shell::FileKind::CharDevice: return "inode/chardevice";
    case shell::FileKind::BlockDevice: return "inode/blockdevice";
    default: return "application/octet-stream";
    }
}

} // namespace

// A read under way: the worker fills content and says so; the GUI thread takes it over.
struct ShellListModel::PendingRead {
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false;
    shell::SortedFolder content;
    QPromise<void> finished; // wakes the model through its watcher
};

ShellListModel::ShellListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , watcher_(new QFutureWatcher<void>(this))
{
    connect(watcher_, &QFutureWatcher<void>::finished, this, [this] {
        // Only the latest read counts; waitForRead may have taken it over already.
        if (pending_ && pending_->done)
            applyPendingRead();
    });
    columns_ = {Column::Name, Column::Size, Column::Type, Column::Modified};
}

ShellListModel::~ShellListModel() = default;

void ShellListModel::setFolder(const shell::ItemIdList &folder)
{
    auto job = std::make_shared<PendingRead>();
    job->finished.start();
    pending_ = job;
    watcher_->setFuture(job->finished.future());
    QThreadPool::globalInstance()->start([job, folder] {
        shell::SortedFolder content = shell::readSortedFolder(folder);
        {
            std::lock_guard<std::mutex> hold(job->lock);
            job->content = std::move(content);
            job->done = true;
        }
        job->doneChanged.notify_all();
        job->finished.finish();
    });
    if (waitForRead(readWait_))
        return;
    if (!(folder == folder_)) {
        // Rows of the folder left must not stand for items of the new one, even for a moment.
        shell::SortedFolder empty;
        empty.folder = folder;
        empty.readable = true;
        show(std::move(empty));
    }
}

bool ShellListModel::waitForRead(int ms)
{
    if (!pending_)
        return true;
    {
        std::unique_lock<std::mutex> hold(pending_->lock);
        auto done = [&] { return pending_->done; };
        if (ms < 0)
            pending_->doneChanged.wait(hold, done);
        else if (!pending_->doneChanged.wait_for(hold, std::chrono::milliseconds(ms), done))
            return false;
    }
    applyPendingRead();
    return true;
}

void ShellListModel::applyPendingRead()
{
    if (!pending_)
        return;
    std::shared_ptr<PendingRead> job = std::move(pending_);
    pending_.reset();
    show(std::move(job->content));
    emit folderShown();
}

void ShellListModel::show(shell::SortedFolder &&content)
{
    beginResetModel();
    folder_ = std::move(content.folder);
    readable_ = content.readable;
    listing_ = std::move(content.listing);
    order_ = std::move(content.order);
    if (hasDetailColumns(folder_))
        columns_ = {Column::Name, Column::Size, Column::Type, Column::Modified};
    else
        columns_ = {Column::Name, Column::Type};

    const std::size_t n = listing_.size();
    state_.assign(n, 0);
    type_.assign(n, 0);
    size_.assign(n, 0);
    modified_.assign(n, 0);
    // Whether the items here can take new names is the folder's matter (the trash's cannot):
    // asked once, for any file-system child.
    renameable_ = shell::FileOperations::isMovable(folder_.child(ItemKind::FileSystem, "item"));
    folderStatus_.reset();
    if (const std::optional<std::string> path = shell::Namespace::fileSystemPath(folder_))
        folderStatus_ = std::make_unique<shell::FolderStatus>(*path);
    endResetModel();
}

QString ShellListModel::displayName(int row) const
{
    if (kind(row) == ItemKind::FileSystem) {
        const std::string_view name = rawName(row);
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return QString::fromStdString(shell::Namespace::displayName(itemId(row)));
}

int ShellListModel::rowOf(shell::ItemKind wantedKind, std::string_view wantedName) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (kind(row) == wantedKind && rawName(row) == wantedName)
            return row;
    return -1;
}

int ShellListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ShellListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

shell::ItemStatus ShellListModel::statEntry(std::uint32_t entry) const
{
    const auto &e = listing_.entries[entry];
    shell::ItemStatus status;
    if (e.kind == ItemKind::FileSystem && folderStatus_ && folderStatus_->isOpen()) {
        status = folderStatus_->entry(listing_.name(entry));
    } else if (const auto path = shell::Namespace::fileSystemPath(folder_.child(e.kind, listing_.name(entry)))) {
        status = shell::FolderStatus::path(*path);
    }
    state_[entry] |= StatusRead;
    if (status.ok) {
        state_[entry] |= StatusOk | (status.dangling ? Dangling : 0);
        size_[entry] = status.size;
        modified_[entry] = status.modified;
    }
    return status;
}

void ShellListModel::readStatus(std::uint32_t entry) const
{
    if (!(state_[entry] & StatusRead))
        statEntry(entry);
}

std::uint16_t ShellListModel::internType(const QString &key, const std::function<TypeInfo()> &make) const
{
    auto found = typeIndex_.constFind(key);
    if (found != typeIndex_.constEnd())
        return *found;
    types_.push_back(make());
    const auto index = static_cast<std::uint16_t>(types_.size() - 1);
    typeIndex_.insert(key, index);
    return index;
}

std::uint16_t ShellListModel::typeOf(std::uint32_t entry) const
{
    if (state_[entry] & TypeKnown)
        return type_[entry];
    const auto &e = listing_.entries[entry];
    const bool link = e.flags & shell::IsLink;
    auto &icons = shell::ItemIcons::instance();
    std::uint16_t type;
    if (e.kind != ItemKind::FileSystem) {
        type = internType(QStringLiteral("virtual:%1").arg(int(e.kind)), [&] {
            QString description;
            switch (e.kind) {
            case ItemKind::Home: description = icons.mimeTypeForName(QStringLiteral("inode/directory")).comment(); break;
            case ItemKind::Volume: description = tr("Drive"); break;
            default: description = tr("System Folder"); break;
            }
            return TypeInfo{description, icons.virtualFolderIcon(e.kind)};
        });
    } else if (e.flags & shell::IsFolder) {
        type = internType(link ? QStringLiteral("folder|link") : QStringLiteral("folder"), [&] {
            return TypeInfo{icons.mimeTypeForName(QStringLiteral("inode/directory")).comment(),
                            icons.folderIcon(false, link)};
        });
    } else if (e.flags & shell::IsSpecialFile) {
        // Pipes and devices have no telling name; their kind comes from a stat.
        const shell::ItemStatus status = statEntry(entry);
        const QString mimeName = QString::fromLatin1(specialMimeType(status.ok ? status.kind : shell::FileKind::Other));
        type = internType(mimeName, [&] {
            const QMimeType mime = icons.mimeTypeForName(mimeName);
            return TypeInfo{mime.comment(), icons.iconForMimeType(mime)};
        });
    } else {
        const QMimeType mime = icons.mimeType(listing_.name(entry), e.flags);
        type = internType(link ? mime.name() + QStringLiteral("|link") : mime.name(),
                          [&] { return TypeInfo{mime.comment(), icons.iconForMimeType(mime, link)}; });
    }
    type_[entry] = type;
    state_[entry] |= TypeKnown;
    return type;
}

QString ShellListModel::sizeText(std::uint32_t entry) const
{
    if (listing_.entries[entry].flags & shell::IsFolder)
        return {};
    readStatus(entry);
    if (!(state_[entry] & StatusOk) || (state_[entry] & Dangling))
        return {};
    return QLocale().formattedDataSize(size_[entry], 1, QLocale::DataSizeTraditionalFormat);
}

QString ShellListModel::modifiedText(std::uint32_t entry) const
{
    readStatus(entry);
    if (!(state_[entry] & StatusOk))
        return {};
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(modified_[entry]), QLocale::ShortFormat);
}

QVariant ShellListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const std::uint32_t entry = order_[static_cast<std::size_t>(row)];
    const Column column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Column::Name: return displayName(row);
        case Column::Size: return sizeText(entry);
        case Column::Type: return types_[typeOf(entry)].description;
        case Column::Modified: return modifiedText(entry);
        }
        break;
    case Qt::EditRole:
        if (column == Column::Name)
            return displayName(row);
        break;
    case Qt::DecorationRole:
        if (column == Column::Name)
            return types_[typeOf(entry)].icon;
        break;
    case Qt::TextAlignmentRole:
        if (column == Column::Size)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant ShellListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column column = columnAt(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((column == Column::Size ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Column::Name: return tr("Name");
    case Column::Size: return tr("Size");
    case Column::Type: return tr("Type");
    case Column::Modified: return tr("Date Modified");
    }
    return {};
}

Qt::ItemFlags ShellListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Only real files and folders can take a new name; virtual items and volumes cannot.
    if (renameable_ && columnAt(index.column()) == Column::Name && kind(index.row()) == ItemKind::FileSystem)
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace framework
