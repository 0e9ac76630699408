// The file list's rows (ShellListRows) as a Qt table model, with what a shown row displays beyond
// its name: size, type, date and icon. What needs the disk (size, date, the kind of a special
// file) comes from RowDetails, off the GUI thread: a row paints its name and type at once and
// its size and date when they are in. The type's description and icon are judged by name and
// kept once per type.
#pragma once

#include "framework/ShellListRows.h"
#include "framework/RowDetails.h"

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

    // The details behind the rows (tests put in their own system part).
    RowDetails &details() { return details_; }

private:
    struct TypeInfo {
        QString description;
        QIcon icon;
    };

    // Index into types_; a special file's type waits for its details (the generic type meanwhile).
    std::uint16_t typeOf(int row, std::uint32_t entry) const;
    std::uint16_t internType(const QString &key, const std::function<TypeInfo()> &make) const;
    QString displayName(int row) const;
    QString sizeText(int row, std::uint32_t entry) const;
    QString modifiedText(int row, std::uint32_t entry) const;
    void detailsArrived(const std::vector<int> &rows);

    ShellListRows &rows_;
    std::vector<Column> columns_;
    bool onlyFileSystemRows_ = true; // no row of a virtual item (the desktop's, drives)

    // Asked from data(), which is const to the view.
    mutable RowDetails details_;
    mutable std::vector<TypeInfo> types_;
    mutable QHash<QString, std::uint16_t> typeIndex_;
};

} // namespace framework::qt
