// The real vireldo.exe, started as a user starts it and read and driven from this process as a
// user or an accessibility client would: its windows are found by class and text, read with
// messages (WM_GETTEXT, CB_GETLBTEXT, ...), and given input that goes through its own message
// loop (posted keys and characters, mouse input). Every wait has a time-out, and the program is
// ended whatever happens to the test.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace e2e {

class RunningProgram
{
public:
    // Copies the program as fileName (and the stand-in cmd.exe beside this test) into folder, so
    // the copy finds the stand-in first, and starts it with the show command (-1: none given).
    explicit RunningProgram(const std::wstring &folder, int showCommand = -1, const std::wstring &fileName = L"vireldo.exe");
    // Starts a program where it lies (an installed or unpacked one), in its own folder, as the
    // Start menu or Explorer starts it.
    struct InPlace {
        std::wstring program;
    };
    explicit RunningProgram(const InPlace &where);
    ~RunningProgram(); // ends the program if it still runs
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    bool started() const { return process_ != nullptr; }
    HANDLE process() const { return process_; }
    DWORD processId() const { return processId_; }
    // The main window: class Vireldo.Form, caption "Vireldo"; null when it did not come.
    HWND window() const { return window_; }

    // All windows below the main window of a class, in the order the system lists them.
    std::vector<HWND> children(const wchar_t *className) const;
    // The first child of that class whose parent has a given class (null for any).
    HWND child(const wchar_t *className, const wchar_t *parentClass = nullptr) const;
    // A top-level window of the program of that class (the error box "#32770", the selector's
    // dropped list "ComboLBox"), waiting up to timeoutMs for it; null when none came.
    HWND topLevel(const wchar_t *className, int timeoutMs) const;

    // The window with the keyboard focus in the program, or null.
    HWND focus() const;

    // Waits until ok() holds, up to timeoutMs; false when it never did.
    template <typename Condition>
    static bool waitFor(Condition ok, int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 25) {
            if (ok())
                return true;
            Sleep(25);
        }
        return ok();
    }

    // Closes the main window and waits for the program's end; its exit code, or -1 when it
    // did not end in time (it is then ended).
    long closeAndWait();

private:
    void start(const std::wstring &program, const std::wstring &folder, int showCommand);

    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HWND window_ = nullptr;
};

// The lines the stand-in command interpreters wrote for log (each its own file, log.<process>),
// in no particular order; waits up to timeoutMs for at least count of them.
std::vector<std::string> fakeCommandLines(const std::wstring &log, std::size_t count, int timeoutMs = 10000);

// Text and state of another process's windows, through messages with a time-out.
std::wstring textOf(HWND window);
std::wstring comboItem(HWND combo, int index);
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The common controls' items hold their texts in the program's memory: these read them with
// buffers placed there. The list's first column for every row; the texts of the tree's caret item
// and its ancestors, the root first (empty when no item is the caret); a row's label rectangle in
// the list's client coordinates.
std::vector<std::wstring> listRows(const RunningProgram &program, HWND list);
std::vector<std::wstring> treeCaretChain(const RunningProgram &program, HWND tree);
RECT listLabelRect(const RunningProgram &program, HWND list, int row);
// A point inside a row's name, the row scrolled into view first.
POINT listRowPoint(const RunningProgram &program, HWND list, int row);
// A double-click on a row's name as a user gives it: the window in front, the row in view.
void doubleClickRow(const RunningProgram &program, HWND list, int row);
// The texts of the tree's root's children, as far as the tree holds them.
std::vector<std::wstring> treeRootChildren(const RunningProgram &program, HWND tree);
// A tree item's text, and its text's rectangle in the tree's client coordinates.
std::wstring treeItemText(const RunningProgram &program, HWND tree, HTREEITEM item);
RECT treeItemRect(const RunningProgram &program, HWND tree, HTREEITEM item);
// A column's heading, and a row's text in a column (0: the name), of the list; empty for none.
std::wstring listColumnTitle(const RunningProgram &program, HWND list, int column);
std::wstring listCellText(const RunningProgram &program, HWND list, int row, int column);
// The rows selected, ascending.
std::vector<int> listSelectedRows(HWND list);
// The tree's caret item: whether it shows an expand button (the control asks the program), the
// texts of its children as the control holds them, and its text's rectangle in the tree's
// client coordinates.
bool treeCaretHasButton(const RunningProgram &program, HWND tree);
std::vector<std::wstring> treeCaretChildren(const RunningProgram &program, HWND tree);
RECT treeCaretTextRect(const RunningProgram &program, HWND tree);

// Real input: a click with the mouse at a point of a window's client area (SendInput), and
// keys and characters posted into the program's queue, where its loop translates them.
void clickAt(HWND window, POINT at);
void doubleClickAt(HWND window, POINT at);
void postCharacters(HWND window, const std::wstring &text);
void postKey(HWND window, UINT virtualKey);

} // namespace e2e
