#include "RunningProgram.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace e2e {
namespace {

std::wstring besideThisProgram(const wchar_t *name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct Search {
    DWORD process;
    std::wstring className;
    std::wstring text; // empty: any
    HWND found = nullptr;
};

BOOL CALLBACK findTopLevel(HWND window, LPARAM data)
{
    auto &search = *reinterpret_cast<Search *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || classOf(window) != search.className || !IsWindowVisible(window))
        return TRUE;
    if (!search.text.empty() && textOf(window) != search.text)
        return TRUE;
    search.found = window;
    return FALSE;
}

// A block of the program's memory for a message's structure and the texts it points to.
class RemoteBlock
{
public:
    RemoteBlock(HANDLE process, std::size_t size)
        : process_(process)
        , at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    ~RemoteBlock()
    {
        if (at_)
            VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock &) = delete;
    RemoteBlock &operator=(const RemoteBlock &) = delete;

    bool ok() const { return at_ != nullptr; }
    char *at(std::size_t offset) const { return static_cast<char *>(at_) + offset; }
    template <typename T>
    bool put(std::size_t offset, const T &value) const
    {
        return WriteProcessMemory(process_, at(offset), &value, sizeof value, nullptr);
    }
    template <typename T>
    bool get(std::size_t offset, T &value) const
    {
        return ReadProcessMemory(process_, at(offset), &value, sizeof value, nullptr);
    }
    std::wstring text(std::size_t offset, std::size_t capacity) const
    {
        std::wstring out(capacity, L'\0');
        if (!ReadProcessMemory(process_, at(offset), out.data(), capacity * sizeof(wchar_t), nullptr))
            return {};
        out.resize(std::min(out.find(L'\0'), capacity));
        return out;
    }

private:
    HANDLE process_;
    void *at_;
};

constexpr std::size_t kTextCapacity = 512; // characters
constexpr std::size_t kTextOffset = 256;   // behind the structure

} // namespace

std::vector<std::wstring> listRows(const RunningProgram &program, HWND list)
{
    std::vector<std::wstring> rows;
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    const LRESULT count = send(list, LVM_GETITEMCOUNT);
    if (!block.ok() || count < 0)
        return rows;
    for (int row = 0; row < count; ++row) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = reinterpret_cast<LPWSTR>(block.at(kTextOffset));
        item.cchTextMax = static_cast<int>(kTextCapacity);
        block.put(0, item);
        send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at(0)));
        rows.push_back(block.text(kTextOffset, kTextCapacity));
    }
    return rows;
}

std::vector<std::wstring> treeCaretChain(const RunningProgram &program, HWND tree)
{
    std::vector<std::wstring> chain;
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    if (!block.ok())
        return chain;
    for (auto item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET)); item && item != reinterpret_cast<HTREEITEM>(-1);
         item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) {
        TVITEMW request{};
        request.mask = TVIF_TEXT | TVIF_HANDLE;
        request.hItem = item;
        request.pszText = reinterpret_cast<LPWSTR>(block.at(kTextOffset));
        request.cchTextMax = static_cast<int>(kTextCapacity);
        block.put(0, request);
        send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.at(0)));
        chain.insert(chain.begin(), block.text(kTextOffset, kTextCapacity));
    }
    return chain;
}

namespace {

std::wstring treeItemText(const RemoteBlock &block, HWND tree, HTREEITEM item)
{
    TVITEMW request{};
    request.mask = TVIF_TEXT | TVIF_HANDLE;
    request.hItem = item;
    request.pszText = reinterpret_cast<LPWSTR>(block.at(kTextOffset));
    request.cchTextMax = static_cast<int>(kTextCapacity);
    block.put(0, request);
    send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.at(0)));
    return block.text(kTextOffset, kTextCapacity);
}

} // namespace

std::vector<std::wstring> treeRootChildren(const RunningProgram &program, HWND tree)
{
    std::vector<std::wstring> texts;
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    if (!block.ok())
        return texts;
    const auto root = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_ROOT));
    if (!root)
        return texts;
    for (auto item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
         item; item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        texts.push_back(treeItemText(block, tree, item));
    return texts;
}

RECT listLabelRect(const RunningProgram &program, HWND list, int row)
{
    RECT rect{LVIR_LABEL, 0, 0, 0};
    const RemoteBlock block(program.process(), sizeof rect);
    if (block.ok() && block.put(0, rect)
        && send(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at(0))) > 0)
        block.get(0, rect);
    else
        rect = RECT{};
    return rect;
}

POINT listRowPoint(const RunningProgram &program, HWND list, int row)
{
    send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    const RECT label = listLabelRect(program, list, row);
    return {label.left + 4, (label.top + label.bottom) / 2};
}

void doubleClickRow(const RunningProgram &program, HWND list, int row)
{
    const POINT at = listRowPoint(program, list, row);
    SetForegroundWindow(program.window());
    doubleClickAt(list, at);
}

std::wstring treeItemText(const RunningProgram &program, HWND tree, HTREEITEM item)
{
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    return block.ok() ? treeItemText(block, tree, item) : std::wstring();
}

RECT treeItemRect(const RunningProgram &program, HWND tree, HTREEITEM item)
{
    // TVM_GETITEMRECT takes the item in the rectangle's place.
    RECT rect{};
    const RemoteBlock block(program.process(), sizeof rect);
    if (block.ok() && block.put(0, item) && send(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(block.at(0))))
        block.get(0, rect);
    else
        rect = RECT{};
    return rect;
}

std::wstring listColumnTitle(const RunningProgram &program, HWND list, int column)
{
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    if (!block.ok())
        return {};
    LVCOLUMNW request{};
    request.mask = LVCF_TEXT;
    request.pszText = reinterpret_cast<LPWSTR>(block.at(kTextOffset));
    request.cchTextMax = static_cast<int>(kTextCapacity);
    block.put(0, request);
    if (!send(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(block.at(0))))
        return {};
    return block.text(kTextOffset, kTextCapacity);
}

std::wstring listCellText(const RunningProgram &program, HWND list, int row, int column)
{
    const RemoteBlock block(program.process(), kTextOffset + kTextCapacity * sizeof(wchar_t));
    if (!block.ok())
        return {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPWSTR>(block.at(kTextOffset));
    item.cchTextMax = static_cast<int>(kTextCapacity);
    block.put(0, item);
    send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at(0)));
    return block.text(kTextOffset, kTextCapacity);
}

std::vector<int> listSelectedRows(HWND list)
{
    std::vector<int> rows;
    for (LRESULT row = send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); row >= 0;
         row = send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

bool treeCaretHasButton(const RunningProgram &program, HWND tree)
{
    const auto caret = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET));
    const RemoteBlock block(program.process(), sizeof(TVITEMW));
    if (!caret || !block.ok())
        return false;
    TVITEMW request{};
    request.mask = TVIF_CHILDREN | TVIF_HANDLE;
    request.hItem = caret;
    block.put(0, request);
    send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.at(0)));
    block.get(0, request);
    return request.cChildren != 0;
}

std::vector<std::wstring> treeCaretChildren(const RunningProgram &program, HWND tree)
{
    std::vector<std::wstring> names;
    const auto caret = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET));
    if (!caret)
        return names;
    for (auto item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(caret)));
         item; item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        names.push_back(treeItemText(program, tree, item));
    return names;
}

RECT treeCaretTextRect(const RunningProgram &program, HWND tree)
{
    const auto caret = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET));
    return caret ? treeItemRect(program, tree, caret) : RECT{};
}

std::vector<std::string> fakeCommandLines(const std::wstring &log, std::size_t count, int timeoutMs)
{
    std::vector<std::string> lines;
    RunningProgram::waitFor(
        [&] {
            lines.clear();
            WIN32_FIND_DATAW found;
            const HANDLE search = FindFirstFileW((log + L".*").c_str(), &found);
            if (search == INVALID_HANDLE_VALUE)
                return count == 0;
            const std::wstring folder = log.substr(0, log.find_last_of(L'\\') + 1);
            do {
                const std::wstring name = found.cFileName;
                if (name.size() > 5 && name.compare(name.size() - 5, 5, L".part") == 0)
                    continue;
                HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    continue;
                char buffer[4096];
                DWORD read = 0;
                ReadFile(file, buffer, sizeof buffer, &read, nullptr);
                CloseHandle(file);
                std::string line(buffer, read);
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                lines.push_back(line);
            } while (FindNextFileW(search, &found));
            FindClose(search);
            return lines.size() >= count;
        },
        timeoutMs);
    return lines;
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

std::wstring textOf(HWND window)
{
    wchar_t text[1024] = {};
    send(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring comboItem(HWND combo, int index)
{
    wchar_t text[256] = {};
    send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

RunningProgram::RunningProgram(const std::wstring &folder, int showCommand, const std::wstring &fileName)
{
    const std::wstring program = folder + L"\\" + fileName;
    if (!CopyFileW(besideThisProgram(L"" VIRELDO_PROGRAM_BESIDE).c_str(), program.c_str(), FALSE)
        || !CopyFileW(besideThisProgram(L"cmd.exe").c_str(), (folder + L"\\cmd.exe").c_str(), FALSE))
        return;
    start(program, folder, showCommand);
}

RunningProgram::RunningProgram(const InPlace &where)
{
    start(where.program, where.program.substr(0, where.program.find_last_of(L'\\')), -1);
}

void RunningProgram::start(const std::wstring &program, const std::wstring &folder, int showCommand)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &started))
        return;
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
    WaitForInputIdle(process_, 20000);
    waitFor(
        [this] {
            Search search{processId_, L"Vireldo.Form", L"Vireldo"};
            EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
            window_ = search.found;
            return window_ != nullptr;
        },
        30000);
}

RunningProgram::~RunningProgram()
{
    if (!process_)
        return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

std::vector<HWND> RunningProgram::children(const wchar_t *className) const
{
    struct Collect {
        std::wstring className;
        std::vector<HWND> found;
    } collect{className, {}};
    if (window_) {
        EnumChildWindows(
            window_,
            [](HWND child, LPARAM data) -> BOOL {
                auto &c = *reinterpret_cast<Collect *>(data);
                if (classOf(child) == c.className)
                    c.found.push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&collect));
    }
    return collect.found;
}

HWND RunningProgram::child(const wchar_t *className, const wchar_t *parentClass) const
{
    for (HWND candidate : children(className)) {
        if (!parentClass || classOf(GetParent(candidate)) == parentClass)
            return candidate;
    }
    return nullptr;
}

HWND RunningProgram::topLevel(const wchar_t *className, int timeoutMs) const
{
    HWND found = nullptr;
    waitFor(
        [&] {
            Search search{processId_, className, {}};
            EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
            found = search.found;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

HWND RunningProgram::focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = window_ ? GetWindowThreadProcessId(window_, nullptr) : 0;
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

long RunningProgram::closeAndWait()
{
    if (!process_)
        return -1;
    if (window_)
        PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

void clickAt(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(at.x, 65535, width - 1);
        input.mi.dy = MulDiv(at.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

void doubleClickAt(HWND window, POINT at)
{
    clickAt(window, at);
    clickAt(window, at);
}

void postCharacters(HWND window, const std::wstring &text)
{
    for (wchar_t unit : text)
        PostMessageW(window, WM_CHAR, unit, 1);
}

void postKey(HWND window, UINT virtualKey)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | scan);
    PostMessageW(window, WM_KEYUP, virtualKey, 1 | scan | static_cast<LPARAM>(0xC0000000u));
}

} // namespace e2e
