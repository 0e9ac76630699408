// Resolving every folder of the catalogue through the real shell: the identifier list from
// SHGetSpecialFolderLocation and the path from SHGetPathFromIDListA, as the window does it.
// Each row holds Windows' documented answer (the default place of the folder), and Wine's where
// Wine 8 answers otherwise; resolveFolderPath keeps its own rule either way (the separator is
// always appended, also behind one the system already gave, and a text that is no drive or UNC
// path, such as Wine's "::{GUID}" for some virtual folders, is no path).
#include "catalogue/FolderCatalogue.h"
#include "catalogue/FolderResolution.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

enum class Answer {
    Path,          // a folder at base + rest
    NoPath,        // virtual: a location but no path, so E_UNEXPECTED
    StartupAlias,  // Windows: the same folder as the start-up one; Wine: no such folder
};

struct Row {
    int csidl;
    Answer answer;
    const char *base; // an environment variable
    const char *rest;
};

// %APPDATA%, %LOCALAPPDATA%, %USERPROFILE%, %ALLUSERSPROFILE%, %PUBLIC%, %windir%, %ProgramFiles%
const Row kRows[] = {
    {0, Answer::Path, "USERPROFILE", "\\Desktop"},
    {1, Answer::NoPath, nullptr, nullptr},
    {2, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Start Menu\\Programs"},
    {3, Answer::NoPath, nullptr, nullptr},
    {4, Answer::NoPath, nullptr, nullptr},
    {5, Answer::Path, "USERPROFILE", "\\Documents"},
    {6, Answer::Path, "USERPROFILE", "\\Favorites"},
    {7, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
    {8, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Recent"},
    {9, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\SendTo"},
    {10, Answer::NoPath, nullptr, nullptr},
    {11, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Start Menu"},
    {13, Answer::Path, "USERPROFILE", "\\Music"},
    {14, Answer::Path, "USERPROFILE", "\\Videos"},
    {16, Answer::Path, "USERPROFILE", "\\Desktop"},
    {17, Answer::NoPath, nullptr, nullptr},
    {18, Answer::NoPath, nullptr, nullptr},
    {19, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Network Shortcuts"},
    {20, Answer::Path, "windir", "\\Fonts"},
    {21, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Templates"},
    {22, Answer::Path, "ALLUSERSPROFILE", "\\Microsoft\\Windows\\Start Menu"},
    {23, Answer::Path, "ALLUSERSPROFILE", "\\Microsoft\\Windows\\Start Menu\\Programs"},
    {24, Answer::Path, "ALLUSERSPROFILE", "\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
    {25, Answer::Path, "PUBLIC", "\\Desktop"},
    {26, Answer::Path, "APPDATA", ""},
    {27, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Printer Shortcuts"},
    {28, Answer::Path, "LOCALAPPDATA", ""},
    {29, Answer::StartupAlias, nullptr, nullptr},
    {30, Answer::StartupAlias, nullptr, nullptr},
    {31, Answer::Path, "USERPROFILE", "\\Favorites"},
    // Where Windows 8.1 and later keep these two (and Wine too).
    {32, Answer::Path, "LOCALAPPDATA", "\\Microsoft\\Windows\\INetCache"},
    {33, Answer::Path, "LOCALAPPDATA", "\\Microsoft\\Windows\\INetCookies"},
    {34, Answer::Path, "LOCALAPPDATA", "\\Microsoft\\Windows\\History"},
    {35, Answer::Path, "ALLUSERSPROFILE", ""},
    {36, Answer::Path, "windir", ""},
    {37, Answer::Path, "windir", "\\System32"},
    {38, Answer::Path, "ProgramFiles", ""},
    {39, Answer::Path, "USERPROFILE", "\\Pictures"},
    {40, Answer::Path, "USERPROFILE", ""},
    {41, Answer::Path, "windir", "\\SysWOW64"},
    {45, Answer::Path, "ALLUSERSPROFILE", "\\Microsoft\\Windows\\Templates"},
    {46, Answer::Path, "PUBLIC", "\\Documents"},
    {47, Answer::Path, "ALLUSERSPROFILE", "\\Microsoft\\Windows\\Start Menu\\Programs\\Administrative Tools"},
    {48, Answer::Path, "APPDATA", "\\Microsoft\\Windows\\Start Menu\\Programs\\Administrative Tools"},
};

std::string environment(const char *name)
{
    char value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value) : std::string();
}

bool sameText(const std::string &a, const std::string &b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

bool isFolder(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Resolved {
    winapi::HRESULT result;
    std::string path;
    bool hasIdList;
};

Resolved resolve(int csidl)
{
    shell::IdListPtr idList;
    std::string path = "untouched";
    const winapi::HRESULT result = catalogue::resolveFolderPath(nullptr, csidl, idList, path);
    return {result, path, idList != nullptr};
}

} // namespace

TEST(FolderResolutionWin, EveryCatalogueEntryHasARow)
{
    std::set<int> rows;
    for (const Row &row : kRows)
        rows.insert(row.csidl);
    std::set<int> catalogue;
    for (const auto &entry : catalogue::kFolderCatalogue)
        catalogue.insert(entry.csidl);
    EXPECT_EQ(rows, catalogue);
}

TEST(FolderResolutionWin, EachFolderResolvesAsTheSystemDocumentsIt)
{
    const bool wine = testsupport::runningUnderWine();
    const std::string startup = resolve(CSIDL_STARTUP).path;
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.csidl);
        const Resolved got = resolve(row.csidl);
        switch (row.answer) {
        case Answer::Path: {
            const std::string folder = environment(row.base) + row.rest;
            ASSERT_FALSE(environment(row.base).empty()) << row.base;
            if (!isFolder(folder)) {
                // Without the create flag a missing folder is no folder at all.
                EXPECT_EQ(got.result, E_UNEXPECTED);
                EXPECT_EQ(got.path, "untouched");
                break;
            }
            EXPECT_EQ(got.result, S_OK);
            EXPECT_TRUE(got.hasIdList);
            if (wine && row.csidl == CSIDL_PERSONAL && got.path.size() > folder.size() + 1) {
                // Wine gives the Documents folder with a separator of its own, and the
                // resolution appends one more, as it always does.
                EXPECT_TRUE(sameText(got.path, folder + "\\\\")) << got.path;
            } else {
                EXPECT_TRUE(sameText(got.path, folder + "\\")) << got.path << " for " << folder;
            }
            break;
        }
        case Answer::NoPath:
            EXPECT_EQ(got.result, E_UNEXPECTED);
            EXPECT_EQ(got.path, "untouched");
            EXPECT_TRUE(got.hasIdList); // the folder is there, only its path is not
            break;
        case Answer::StartupAlias:
            if (wine) {
                EXPECT_EQ(got.result, E_UNEXPECTED);
                EXPECT_FALSE(got.hasIdList);
            } else {
                EXPECT_EQ(got.result, S_OK);
                EXPECT_TRUE(sameText(got.path, row.csidl == 29 ? startup : resolve(CSIDL_COMMON_STARTUP).path));
            }
            break;
        }
    }
}

TEST(FolderResolutionWin, FailuresLeaveThePathAndReplaceTheIdList)
{
    shell::IdListPtr idList;
    std::string path = "kept";
    ASSERT_EQ(catalogue::resolveFolderPath(nullptr, CSIDL_WINDOWS, idList, path), S_OK);
    ASSERT_TRUE(idList);
    EXPECT_EQ(path.back(), '\\');
    // A number no folder has: no list, and the path from before stays.
    path = "kept";
    EXPECT_EQ(catalogue::resolveFolderPath(nullptr, 0x7F, idList, path), E_UNEXPECTED);
    EXPECT_FALSE(idList);
    EXPECT_EQ(path, "kept");
}
