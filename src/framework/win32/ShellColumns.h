// The detail columns the shell offers for one folder. An item's text in each is read off the GUI
// thread (shell/DetailColumns.h), by the column's shellIndex.
//
// The columns are those the folder shows by default (IShellFolder2::GetDetailsOf without an item
// and GetDefaultColumnState; older folders answer through IShellDetails), with their titles,
// alignment and widths in average characters as the shell gives them. Windows offers hundreds of
// columns per file folder and shows four or five of them; Wine offers its five (name, size,
// type, date modified, attributes) and shows them all. A folder that offers none gets one
// column: the name.
//
// readFolderColumns may run on any thread (a worker: binding a folder asks its disk, which may
// be slow or hung); a ShellColumns is used on the GUI thread only and asks the disk nothing.
#pragma once

#include "shell/ItemIdList.h"
#include "shell/WinShell.h"

#include <string>
#include <vector>

namespace framework::win32 {

// What a column's cells usually hold, so that it can start wide enough to show it: known by the
// property the shell maps the column to, else by the kind of value it says the column holds.
enum class ColumnContent { Name, Size, Type, Date, Other };

struct ShellColumn {
    int shellIndex = -1;   // the folder's own number of the column; -1: our name column
    std::wstring title;
    int format = 0;        // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
    int widthInChars = 20; // in the font's average characters
    ColumnContent content = ColumnContent::Other;
};

// What a folder offers the list: its columns (at least one: a folder that cannot be bound, or
// offers none, gets the name column), and whether it is a file-system folder other than the
// desktop (its items' icons can go by their type).
struct FolderColumns {
    std::vector<ShellColumn> columns;
    bool fileSystem = false;
};

// The column we add where a folder offers none: its items' names.
ShellColumn nameColumn();

// Binds the folder and reads its columns; on the calling thread, with the folder's object
// released before it returns.
FolderColumns readFolderColumns(const shell::ItemIdList &folder);

class ShellColumns
{
public:
    // What readFolderColumns read of the shown folder.
    void setFolder(const FolderColumns &read);
    // No folder yet: the name column alone.
    void clear();
    const std::vector<ShellColumn> &columns() const { return columns_; }

private:
    std::vector<ShellColumn> columns_{nameColumn()};
};

} // namespace framework::win32
