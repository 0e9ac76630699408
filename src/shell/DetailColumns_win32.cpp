#include "shell/DetailColumns.h"

#include "shell/WinShell.h"
#include "system/ComApartment.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <iterator>

namespace shell {
namespace {

class ShellDetailColumns final : public DetailColumns
{
public:
    ShellDetailColumns(const ItemIdList &folder, const std::vector<int> &columns)
        : columns_(columns)
    {
        if (!sys::ensureComApartment())
            return;
        folder_ = win::bindToFolder(folder);
        if (!folder_)
            return;
        if (FAILED(folder_->QueryInterface(IID_IShellFolder2, reinterpret_cast<void **>(folder2_.put()))))
            folder2_.reset();
        if (!folder2_
            && FAILED(folder_->CreateViewObject(nullptr, IID_IShellDetails, reinterpret_cast<void **>(details_.put()))))
            details_.reset();
        // Items of a file folder show their type's icon, which the list knows without the item.
        wchar_t path[MAX_PATH];
        ownIcons_ = folder.isDesktop() || !SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(folder.raw()), path);
    }

    void read(const DetailAsk &ask, EntryDetails &out) override
    {
        out = {};
        // The row's item as its folder knows it: its one SHITEMID, then the list's end.
        const auto size = static_cast<USHORT>(ask.name.size() + sizeof(USHORT));
        child_.assign(ask.name.size() + 2 * sizeof(USHORT), '\0');
        std::memcpy(child_.data(), &size, sizeof size);
        std::memcpy(child_.data() + sizeof size, ask.name.data(), ask.name.size());
        const auto child = reinterpret_cast<PCUITEMID_CHILD>(child_.data());
        for (const int column : columns_) {
            SHELLDETAILS detail{};
            wchar_t buffer[MAX_PATH * 2];
            if (column >= 0 && this->details(child, column, detail)
                && SUCCEEDED(StrRetToBufW(&detail.str, child, buffer, static_cast<UINT>(std::size(buffer)))))
                win::appendUtf8(buffer, out.texts);
            out.texts.push_back('\0');
        }
        if (ownIcons_ && folder_)
            out.icon = SHMapPIDLToSystemImageListIndex(folder_.get(), child, nullptr);
        out.status.ok = true;
    }

private:
    bool details(PCUITEMID_CHILD child, int column, SHELLDETAILS &out) const
    {
        if (folder2_)
            return SUCCEEDED(folder2_->GetDetailsOf(child, static_cast<UINT>(column), &out));
        return details_ && SUCCEEDED(details_->GetDetailsOf(child, static_cast<UINT>(column), &out));
    }

    std::vector<int> columns_;
    win::ComRef<IShellFolder> folder_;
    win::ComRef<IShellFolder2> folder2_;
    win::ComRef<IShellDetails> details_;
    bool ownIcons_ = false;
    std::string child_;
};

} // namespace

std::unique_ptr<DetailColumns> openDetailColumns(const ItemIdList &folder, const std::vector<int> &columns)
{
    return std::make_unique<ShellDetailColumns>(folder, columns);
}

} // namespace shell
