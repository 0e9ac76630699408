#include "framework/win32/ShellColumns.h"

#include "system/ComApartment.h"

#include <commctrl.h>
#include <shlwapi.h>

namespace framework::win32 {
namespace {

// Windows numbers its columns densely but offers hundreds; no folder shows more by default.
constexpr int kMostColumnsAsked = 512;

int listFormatOf(int shellFormat)
{
    switch (shellFormat & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return LVCFMT_RIGHT;
    case LVCFMT_CENTER: return LVCFMT_CENTER;
    default: return LVCFMT_LEFT;
    }
}

// The storage properties of a file's name, size, type and time of the last change.
constexpr GUID kStorageProperties = {0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}};
constexpr DWORD kTypeProperty = 4;
constexpr DWORD kNameProperty = 10;
constexpr DWORD kSizeProperty = 12;
constexpr DWORD kWriteTimeProperty = 14;

ColumnContent contentOf(IShellFolder2 *folder, int index, SHCOLSTATEF state)
{
    SHCOLUMNID id{};
    if (folder && SUCCEEDED(folder->MapColumnToSCID(static_cast<UINT>(index), &id))
        && IsEqualGUID(id.fmtid, kStorageProperties)) {
        switch (id.pid) {
        case kNameProperty: return ColumnContent::Name;
        case kSizeProperty: return ColumnContent::Size;
        case kTypeProperty: return ColumnContent::Type;
        case kWriteTimeProperty: return ColumnContent::Date;
        default: break;
        }
    }
    if (index == 0)
        return ColumnContent::Name; // every folder's first column names its items
    return (state & SHCOLSTATE_TYPEMASK) == SHCOLSTATE_TYPE_DATE ? ColumnContent::Date : ColumnContent::Other;
}

bool textOf(STRRET &text, PCUITEMID_CHILD child, std::wstring &out)
{
    wchar_t buffer[MAX_PATH * 2];
    if (FAILED(StrRetToBufW(&text, child, buffer, static_cast<UINT>(std::size(buffer)))))
        return false;
    out.assign(buffer);
    return true;
}

// The folder's object with the interfaces its details come through: IShellFolder2, or the older
// IShellDetails of its view object.
void bindDetails(const shell::ItemIdList &folder, shell::win::ComRef<IShellFolder> &bound,
                 shell::win::ComRef<IShellFolder2> &folder2, shell::win::ComRef<IShellDetails> &details)
{
    bound = shell::win::bindToFolder(folder);
    if (!bound)
        return;
    if (FAILED(bound->QueryInterface(IID_IShellFolder2, reinterpret_cast<void **>(folder2.put()))))
        folder2.reset();
    if (!folder2 && FAILED(bound->CreateViewObject(nullptr, IID_IShellDetails, reinterpret_cast<void **>(details.put()))))
        details.reset();
}

bool detailsOf(IShellFolder2 *folder2, IShellDetails *details, PCUITEMID_CHILD child, int shellIndex, SHELLDETAILS &out)
{
    const UINT column = static_cast<UINT>(shellIndex);
    if (folder2)
        return SUCCEEDED(folder2->GetDetailsOf(child, column, &out));
    return details && SUCCEEDED(details->GetDetailsOf(child, column, &out));
}

} // namespace

ShellColumn nameColumn()
{
    return {-1, L"Name", LVCFMT_LEFT, 30, ColumnContent::Name};
}

FolderColumns readFolderColumns(const shell::ItemIdList &folder)
{
    FolderColumns read;
    shell::win::ComRef<IShellFolder> bound;
    shell::win::ComRef<IShellFolder2> folder2;
    shell::win::ComRef<IShellDetails> details;
    bindDetails(folder, bound, folder2, details);
    for (int index = 0; bound && index < kMostColumnsAsked; ++index) {
        SHELLDETAILS detail{};
        if (!detailsOf(folder2.get(), details.get(), nullptr, index, detail))
            break;
        ShellColumn column;
        column.shellIndex = index;
        column.format = listFormatOf(detail.fmt);
        column.widthInChars = detail.cxChar > 0 ? detail.cxChar : 20;
        const bool titled = textOf(detail.str, nullptr, column.title);
        SHCOLSTATEF state = 0;
        const bool stated = folder2 && SUCCEEDED(folder2->GetDefaultColumnState(static_cast<UINT>(index), &state));
        const bool shown = !stated || ((state & SHCOLSTATE_ONBYDEFAULT) && !(state & SHCOLSTATE_HIDDEN));
        column.content = contentOf(folder2.get(), index, stated ? state : 0);
        if (titled && shown)
            read.columns.push_back(std::move(column));
    }
    if (read.columns.empty())
        read.columns.push_back(nameColumn());
    wchar_t path[MAX_PATH];
    read.fileSystem = !folder.isDesktop() && SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(folder.raw()), path);
    return read;
}

void ShellColumns::setFolder(const FolderColumns &read)
{
    columns_ = read.columns;
}

void ShellColumns::clear()
{
    columns_.assign(1, nameColumn());
}

} // namespace framework::win32
