#include "framework/qt/ShellListModel.h"

#include "framework/qt/ValueTypes.h"
#include "shell/qt/ItemIcons.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace framework::qt {
namespace {

using shell::ItemKind;

// Virtual folders that hold no files show names and types alone.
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

std::vector<ShellListModel::Column> columnsFor(const shell::ItemIdList &folder)
{
    using Column = ShellListModel::Column;
    if (hasDetailColumns(folder))
        return {Column::Name, Column::Size, Column::Type, Column::Modified};
    return {Column::Name, Column::Type};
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

ShellListModel::ShellListModel(ShellListRows &rows)
    : rows_(rows)
    , columns_(columnsFor(rows.folder()))
    , details_(rows)
{
    details_.onArrived = [this](const std::vector<int> &arrived) { detailsArrived(arrived); };
    rows_.setListener(this);
}

ShellListModel::~ShellListModel()
{
    rows_.setListener(nullptr);
}

void ShellListModel::rowsAboutToBeReset()
{
    beginResetModel();
}

void ShellListModel::rowsReset()
{
    columns_ = columnsFor(rows_.folder());
    const shell::FolderListing &listing = rows_.listing();
    onlyFileSystemRows_ = std::all_of(listing.entries.begin(), listing.entries.end(),
                                      [](const auto &entry) { return entry.kind == ItemKind::FileSystem; });
    details_.reset();
    endResetModel();
}

void ShellListModel::detailsArrived(const std::vector<int> &arrived)
{
    // One change for the batch (its rows are those one paint asked for, side by side), past the
    // name: a change that takes in the name column puts the model's text back into an editor
    // open on it, over what the user typed. Only a special file's icon waits for its details.
    const int last = columnCount() - 1;
    if (last >= 1)
        emit dataChanged(index(arrived.front(), 1), index(arrived.back(), last));
    for (const int row : arrived) {
        if (rows_.flags(row) & shell::IsSpecialFile)
            emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
    }
}

QString ShellListModel::displayName(int row) const
{
    // The very text the list compares a new name with.
    return fromUtf8(rows_.displayName(row));
}

QModelIndex ShellListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rows_.rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

int ShellListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.rowCount();
}

int ShellListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::uint16_t ShellListModel::internType(const QString &key, const std::function<TypeInfo()> &make) const
{
    const auto found = typeIndex_.constFind(key);
    if (found != typeIndex_.constEnd())
        return *found;
    types_.push_back(make());
    const auto index = static_cast<std::uint16_t>(types_.size() - 1);
    typeIndex_.insert(key, index);
    return index;
}

std::uint16_t ShellListModel::typeOf(int row, std::uint32_t entry) const
{
    if (const std::uint16_t known = details_.key(entry); known != RowDetails::kNoKey)
        return known;
    const shell::FolderListing &listing = rows_.listing();
    const auto &e = listing.entries[entry];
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
        // Pipes and devices have no telling name; their kind comes with the details.
        const bool ready = details_.ready(row);
        const shell::ItemStatus status = details_.status(entry);
        const QString mimeName = QString::fromLatin1(specialMimeType(status.ok ? status.kind : shell::FileKind::Other));
        type = internType(mimeName, [&] {
            const QMimeType mime = icons.mimeTypeForName(mimeName);
            return TypeInfo{mime.comment(), icons.iconForMimeType(mime)};
        });
        if (!ready)
            return type;
    } else {
        const QMimeType mime = icons.mimeType(listing.name(entry), e.flags);
        type = internType(link ? mime.name() + QStringLiteral("|link") : mime.name(),
                          [&] { return TypeInfo{mime.comment(), icons.iconForMimeType(mime, link)}; });
    }
    details_.setKey(entry, type);
    return type;
}

QString ShellListModel::sizeText(int row, std::uint32_t entry) const
{
    if (rows_.listing().entries[entry].flags & shell::IsFolder || !details_.ready(row))
        return {};
    const shell::ItemStatus status = details_.status(entry);
    if (!status.ok || status.dangling)
        return {};
    return QLocale().formattedDataSize(status.size, 1, QLocale::DataSizeTraditionalFormat);
}

QString ShellListModel::modifiedText(int row, std::uint32_t entry) const
{
    if (!details_.ready(row))
        return {};
    const shell::ItemStatus status = details_.status(entry);
    if (!status.ok)
        return {};
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(status.modified), QLocale::ShortFormat);
}

QVariant ShellListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const std::uint32_t entry = rows_.entry(row);
    const Column column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Column::Name: return displayName(row);
        case Column::Size: return sizeText(row, entry);
        case Column::Type: return types_[typeOf(row, entry)].description;
        case Column::Modified: return modifiedText(row, entry);
        }
        break;
    case Qt::EditRole:
        if (column == Column::Name)
            return displayName(row);
        break;
    case Qt::DecorationRole:
        if (column == Column::Name)
            return types_[typeOf(row, entry)].icon;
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
    // The selection asks this of whole ranges of rows, so it must cost nothing (a row's
    // item is a cache miss away in a big folder, so only virtual folders look): names of files
    // and folders are offered for editing, and the list itself decides when an edit starts
    // (what lies in the trash, for one, keeps its name).
    if (columnAt(index.column()) == Column::Name
        && (onlyFileSystemRows_ || rows_.kind(index.row()) == ItemKind::FileSystem))
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace framework::qt
