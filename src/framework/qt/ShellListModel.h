// The file list's rows (ShellListRows) as a Qt table model, with what a shown row displays beyond
// its name: size, type, date and icon, worked out the first time the view asks about a row and
// kept in flat per-entry arrays, made a block of entries at a time as rows are first shown (a
// million-entry folder of which a screenful is seen costs a few blocks); the type's description
// and icon are kept once per type.
#pragma once

#include "framework/ShellListRows.h"
#include "shell/ItemStatus.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

namespace framework::qt {

class ShellListModel : public QAbstractTableModel, public ShellListListener
{
    Q_OBJECT

public:
    enum class Column { Name, Size, Type, Modified };

    explicit ShellListModel(ShellListRows &rows);
    ~ShellListModel() override;

    Column columnAt(int section) const { return columns_[static_cast<std::size_t>(section)]; }

    // index() and flags() cost nothing and read nothing of the row itself: the view and its
    // selection ask them of whole ranges of rows (a select-all of a million, for one).
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void rowsAboutToBeReset() override;
    void rowsReset() override;

private:
    // Per entry (by listing position), filled in when a view first asks about the row.
    enum DetailState : std::uint8_t { TypeKnown = 1, StatusRead = 2, StatusOk = 4, Dangling = 8 };

    struct TypeInfo {
        QString description;
        QIcon icon;
    };

    shell::ItemStatus statEntry(std::uint32_t entry) const; // reads and caches
    void readStatus(std::uint32_t entry) const;              // reads once
    std::uint16_t typeOf(std::uint32_t entry) const;         // index into types_
    std::uint16_t internType(const QString &key, const std::function<TypeInfo()> &make) const;
    QString displayName(int row) const;
    QString sizeText(std::uint32_t entry) const;
    QString modifiedText(std::uint32_t entry) const;

    static constexpr std::uint32_t kBlockBits = 10;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    struct DetailBlock {
        std::uint8_t state[kBlockSize] = {};
        std::uint16_t type[kBlockSize];
        std::int64_t size[kBlockSize];
        std::int64_t modified[kBlockSize];
    };
    // The details of an entry, its block made on first use.
    DetailBlock &blockOf(std::uint32_t entry) const;
    std::uint8_t &state(std::uint32_t entry) const { return blockOf(entry).state[entry & (kBlockSize - 1)]; }

    ShellListRows &rows_;
    std::vector<Column> columns_;
    bool onlyFileSystemRows_ = true; // no row of a virtual item (the desktop's, drives)

    // Filled lazily from data(), which is const to the view.
    std::unique_ptr<shell::FolderStatus> folderStatus_;
    mutable std::vector<std::unique_ptr<DetailBlock>> details_; // by entry >> kBlockBits
    mutable std::vector<TypeInfo> types_;
    mutable QHash<QString, std::uint16_t> typeIndex_;
};

} // namespace framework::qt
