// The clipboard's files on Windows: what the panes put there reads back whole, names beyond
// ASCII included, as copied or as cut; and the forms other file managers read are there.
#include "shell/ClipboardFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The files another program reads from the clipboard: CF_HDROP through DragQueryFile.
std::vector<std::wstring> droppedFiles()
{
    std::vector<std::wstring> files;
    if (!OpenClipboard(nullptr))
        return files;
    if (const auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[MAX_PATH] = {};
            DragQueryFileW(drop, i, path, MAX_PATH);
            files.emplace_back(path);
        }
    }
    CloseClipboard();
    return files;
}

TEST(ClipboardFilesWin, WhatIsPutThereReadsBackWholeAsCopiedOrCut)
{
    const struct {
        const char *what;
        std::vector<std::string> paths;
        bool cut;
    } cases[] = {
        {"one file, copied", {"C:\\users\\Public\\one.txt"}, false},
        {"several, cut", {"C:\\a\\first.txt", "C:\\a\\second folder"}, true},
        {"names beyond ASCII", {"C:\\a\\\xC3\xBC" "ber.txt", "C:\\a\\\xE6\x97\xA5\xE6\x9C\xAC.txt"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(shell::putClipboardFiles(c.paths, c.cut));
        const std::optional<shell::ClipboardFileList> files = shell::clipboardFileList();
        ASSERT_TRUE(files.has_value());
        EXPECT_EQ(files->paths, c.paths);
        EXPECT_EQ(files->cut, c.cut);
        EXPECT_EQ(droppedFiles().size(), c.paths.size()) << "other programs read the same list";
    }
    EXPECT_EQ(droppedFiles().front(), L"C:\\a\\\u00FCber.txt");

    shell::clearClipboardFiles();
    EXPECT_FALSE(shell::clipboardFileList().has_value()) << "an empty clipboard holds no files";
}

} // namespace
