// The real vireldo.exe started for one test (the fixture RealProgram) and its controls found as
// an accessibility client finds them, for the scenarios of tests/e2e/scenarios.tsv and the other
// tests of the real program.
#pragma once

#include "BuildSettings.h"
#include "RunningProgram.h"
#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

using e2e::RunningProgram;

inline std::wstring wide(const char *utf8)
{
    return testsupport::widen(utf8);
}

// The program's controls, found as an accessibility client finds them: by class and text.
struct ProgramControls {
    HWND selector = nullptr;
    HWND field = nullptr; // the selector's edit field
    HWND pathBox = nullptr;
    HWND valueLabel = nullptr;
    HWND webAddress = nullptr;
    HWND list = nullptr;
    HWND tree = nullptr;
    HWND browsingArea = nullptr;

    explicit ProgramControls(const RunningProgram &running)
    {
        selector = running.child(L"ComboBox");
        field = running.child(L"Edit", L"ComboBox");
        for (HWND edit : running.children(L"Edit")) {
            if (edit != field)
                pathBox = edit;
        }
        for (HWND label : running.children(L"Static")) {
            const std::wstring text = e2e::textOf(label);
            if (text.rfind(L"$", 0) == 0)
                valueLabel = label;
            else if (text == wide(buildsettings::WebAddress))
                webAddress = label;
        }
        list = running.child(L"SysListView32");
        tree = running.child(L"SysTreeView32");
        browsingArea = list ? GetParent(list) : nullptr;
    }
    bool complete() const { return selector && field && pathBox && valueLabel && webAddress && list && tree; }

    // Types into the selector as a user does, over its whole text unless told to go on. The
    // characters arrive together: those behind one that changes the entry are handled inside the
    // path box's change handler (it runs the message pump), and a further change there would
    // leave the outer selection handler the last word on the value label. So a test types so
    // that only its last character changes the entry, or waits for the label in between.
    void typeIntoSelector(const std::wstring &text, bool goOn = false) const
    {
        if (!goOn)
            e2e::send(field, EM_SETSEL, 0, -1);
        e2e::postCharacters(field, text);
    }
    bool valueLabelReads(const std::wstring &text) const
    {
        return RunningProgram::waitFor([&] { return e2e::textOf(valueLabel) == text; });
    }
};

class RealProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(L"VIRELDO_FAKE_CMD_LOG", testsupport::widen(folder.path("cmd.log")).c_str());
        program = std::make_unique<RunningProgram>(testsupport::widen(folder.root()));
        ASSERT_TRUE(program->started());
        ASSERT_NE(program->window(), nullptr) << "a top-level window titled Vireldo";
        controls = std::make_unique<ProgramControls>(*program);
        ASSERT_TRUE(controls->complete());
        ASSERT_TRUE(controls->valueLabelReads(L"$30 / 48"));
        selector = controls->selector;
        field = controls->field;
        pathBox = controls->pathBox;
        valueLabel = controls->valueLabel;
        webAddress = controls->webAddress;
        browsingArea = controls->browsingArea;
    }
    void TearDown() override { SetEnvironmentVariableW(L"VIRELDO_FAKE_CMD_LOG", nullptr); }

    void typeIntoSelector(const std::wstring &text, bool goOn = false) { controls->typeIntoSelector(text, goOn); }
    bool valueLabelReads(const std::wstring &text) { return controls->valueLabelReads(text); }

    testsupport::WinTempFolder folder;
    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<ProgramControls> controls;
    HWND selector = nullptr;
    HWND field = nullptr;
    HWND pathBox = nullptr;
    HWND valueLabel = nullptr;
    HWND webAddress = nullptr;
    HWND browsingArea = nullptr;
};

// The shell's name of a special folder, as its parent lists it.
inline std::wstring shellNameOf(int csidl)
{
    LPITEMIDLIST folder = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, csidl, &folder) != S_OK)
        return {};
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
    CoTaskMemFree(folder);
    return info.szDisplayName;
}

inline std::wstring leafOf(const std::string &path)
{
    return wide(path.substr(path.find_last_of('\\') + 1).c_str());
}

// Whether a list's rows are, in this order, the given names; a file's row may show its name
// without the extension, as the shell is set to.
inline bool rowsAre(const std::vector<std::wstring> &rows, const std::vector<std::wstring> &names)
{
    if (rows.size() != names.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != names[i] && rows[i] != names[i].substr(0, names[i].find(L'.')))
            return false;
    }
    return true;
}
