#include "shell/ClipboardFiles.h"

#include "shell/WinShell.h"

#include <cstring>

#include <shellapi.h>
#include <windows.h>

namespace shell {
namespace {

// The clipboard, open while this lives. Another program may hold it for a moment.
class OpenClipboardScope
{
public:
    OpenClipboardScope()
    {
        for (int attempt = 0; attempt < 10 && !(open_ = OpenClipboard(nullptr) != FALSE); ++attempt)
            Sleep(10);
    }
    ~OpenClipboardScope()
    {
        if (open_)
            CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope &) = delete;
    OpenClipboardScope &operator=(const OpenClipboardScope &) = delete;
    bool open() const { return open_; }

private:
    bool open_ = false;
};

UINT dropEffectFormat()
{
    return RegisterClipboardFormatW(L"Preferred DropEffect");
}

// Global memory holding bytes, for the clipboard to own; null when there is none.
HGLOBAL globalCopy(const void *bytes, std::size_t size)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return nullptr;
    if (void *target = GlobalLock(memory)) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(memory);
        return memory;
    }
    GlobalFree(memory);
    return nullptr;
}

bool cutOnClipboard()
{
    const UINT format = dropEffectFormat();
    const HANDLE data = format ? GetClipboardData(format) : nullptr;
    const auto *effect = data ? static_cast<const DWORD *>(GlobalLock(data)) : nullptr;
    if (!effect)
        return false;
    const bool cut = (*effect & DROPEFFECT_MOVE) != 0;
    GlobalUnlock(data);
    return cut;
}

} // namespace

std::optional<ClipboardFileList> clipboardFileList()
{
    const OpenClipboardScope clipboard;
    if (!clipboard.open())
        return std::nullopt;
    const auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    if (!drop)
        return std::nullopt;
    ClipboardFileList files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        if (!path.empty())
            files.paths.push_back(win::toUtf8(path));
    }
    if (files.paths.empty())
        return std::nullopt;
    files.cut = cutOnClipboard();
    return files;
}

bool putClipboardFiles(const std::vector<std::string> &paths, bool cut)
{
    // DROPFILES, then the paths in UTF-16, each ended by a null, and one more null.
    std::vector<wchar_t> list;
    for (const std::string &path : paths) {
        const std::wstring wide = win::toWide(path);
        list.insert(list.end(), wide.begin(), wide.end());
        list.push_back(L'\0');
    }
    list.push_back(L'\0');
    std::vector<unsigned char> drop(sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(drop.data(), &header, sizeof header);
    std::memcpy(drop.data() + sizeof header, list.data(), list.size() * sizeof(wchar_t));
    const DWORD effect = cut ? DROPEFFECT_MOVE : (DROPEFFECT_COPY | DROPEFFECT_LINK);

    const OpenClipboardScope clipboard;
    if (!clipboard.open() || !EmptyClipboard())
        return false;
    const HGLOBAL files = globalCopy(drop.data(), drop.size());
    if (!files || !SetClipboardData(CF_HDROP, files)) {
        if (files)
            GlobalFree(files);
        return false;
    }
    if (const HGLOBAL wanted = globalCopy(&effect, sizeof effect); wanted && !SetClipboardData(dropEffectFormat(), wanted))
        GlobalFree(wanted);
    return true;
}

void clearClipboardFiles()
{
    const OpenClipboardScope clipboard;
    if (clipboard.open())
        EmptyClipboard();
}

} // namespace shell
