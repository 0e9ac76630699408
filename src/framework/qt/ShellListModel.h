// The rows of the file list: the items of one folder, folders first, each group in natural name
// order. A folder is filled from its names and folder flags alone, read and sorted on a worker
// thread; size, date, type and icon are read only for the rows a view asks about, and kept in
// flat per-row arrays.
#pragma once

#include "shell/ItemIdList.h"
#include "shell/ItemStatus.h"
#include "shell/Namespace.h"
#include "shell/SortedFolder.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class ShellListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Column { Name, Size, Type, Modified };

    explicit ShellListModel(QObject *parent = nullptr);
    ~ShellListModel() override;

    // Reads the folder and shows its items (none when it cannot be read). A read that takes
    // longer than the read wait goes on in the background: another folder's rows go at once,
    // and folderShown() tells when the new rows are in.
    void setFolder(const shell::ItemIdList &folder);
    // Reads the current folder again; its rows stay until the new ones are in.
    void reload() { setFolder(folder_); }
    const shell::ItemIdList &folder() const { return folder_; }
    bool readable() const { return readable_; }

    bool isReading() const { return pending_ != nullptr; }
    // Blocks until the read under way is in (or ms have passed; negative: no limit); true when
    // no read is pending any more.
    bool waitForRead(int ms = -1);
    // How long setFolder waits for a read before it lets the rows arrive later. Folders that
    // read quickly so appear at once, without an empty flash; big or slow ones never freeze
    // the window.
    void setReadWait(int ms) { readWait_ = ms; }

    // A row's item as the namespace knows it: every action goes through these, never through
    // the shown text, which may have replaced bytes that are not UTF-8.
    std::string_view rawName(int row) const { return listing_.name(order_[row]); }
    shell::ItemKind kind(int row) const { return listing_.entries[order_[row]].kind; }
    std::uint8_t flags(int row) const { return listing_.entries[order_[row]].flags; }
    bool isFolder(int row) const { return flags(row) & shell::IsFolder; }
    shell::ItemIdList itemId(int row) const { return folder_.child(kind(row), rawName(row)); }
    QString displayName(int row) const;

    // The row of a given item, or -1.
    int rowOf(shell::ItemKind kind, std::string_view rawName) const;

    Column columnAt(int section) const { return columns_[static_cast<std::size_t>(section)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override { return !parent.isValid() && rowCount() > 0; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The rows of a finished read are in (also after a read that failed: then there are none).
    void folderShown();

private:
    struct PendingRead;

    // Per entry (by listing position), filled in when a view first asks about the row.
    enum DetailState : std::uint8_t { TypeKnown = 1, StatusRead = 2, StatusOk = 4, Dangling = 8 };

    struct TypeInfo {
        QString description;
        QIcon icon;
    };

    void show(shell::SortedFolder &&content);
    void applyPendingRead();
    shell::ItemStatus statEntry(std::uint32_t entry) const; // reads and caches
    void readStatus(std::uint32_t entry) const;              // reads once
    std::uint16_t typeOf(std::uint32_t entry) const; // index into types_
    std::uint16_t internType(const QString &key, const std::function<TypeInfo()> &make) const;
    QString sizeText(std::uint32_t entry) const;
    QString modifiedText(std::uint32_t entry) const;

    shell::ItemIdList folder_;
    bool readable_ = true;
    bool renameable_ = false;
    std::vector<Column> columns_;
    shell::FolderListing listing_;
    std::vector<std::uint32_t> order_; // row → entry
    std::shared_ptr<PendingRead> pending_;
    QFutureWatcher<void> *watcher_;
    int readWait_ = 50;

    // Filled lazily from data(), which is const to the view.
    std::unique_ptr<shell::FolderStatus> folderStatus_;
    mutable std::vector<std::uint8_t> state_;
    mutable std::vector<std::uint16_t> type_;
    mutable std::vector<std::int64_t> size_;
    mutable std::vector<std::int64_t> modified_;
    mutable std::vector<TypeInfo> types_;
    mutable QHash<QString, std::uint16_t> typeIndex_;
};

} // namespace framework
