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
// GUI thread only: the folder object is bound on the thread that reads the columns.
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

class ShellColumns
{
public:
    // Binds the folder and reads its columns; a folder that cannot be bound gets the name column.
    void setFolder(const shell::ItemIdList &folder);
    const std::vector<ShellColumn> &columns() const { return columns_; }

    // The folder as bound (null when it could not be).
    IShellFolder *folder() const { return folder_.get(); }

private:
    bool details(PCUITEMID_CHILD child, int shellIndex, SHELLDETAILS &out) const;

    shell::win::ComRef<IShellFolder> folder_;
    shell::win::ComRef<IShellFolder2> folder2_;
    shell::win::ComRef<IShellDetails> details_;
    std::vector<ShellColumn> columns_;
};

} // namespace framework::win32
