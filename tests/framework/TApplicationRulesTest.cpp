// The application object's text rules: the title from the program file and the error box text.
#include "framework/TApplication.h"

#include <gtest/gtest.h>

using framework::TApplication;

namespace {

TEST(TApplication, TitleIsTheProgramFileNameWithoutFolderAndExtensionTheRestInLowerCase)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/usr/bin/ABC.EXE", "Abc"},
        {"ABC.EXE", "Abc"},
        {"/opt/vireldo/vireldo", "vireldo"}, // the first character stays as it is
        {"/opt/vireldo/Vireldo", "Vireldo"},
        {"/tmp/My.Tool.BIN", "My.tool"},     // only the last extension goes
        {"X.EXE", "X"},
        {"/a/\xC3\x84RGER.exe", "\xC3\x84rger"},
        {"/a/.hidden", ".hidden"},
        {"C:\\Tools\\ABC.EXE", "Abc"},       // either separator ends a folder
    };
    for (const auto &[file, title] : cases)
        EXPECT_EQ(TApplication::titleFromProgramFile(file), title) << file;
}

TEST(TApplication, ErrorBoxTextGetsAFullStopWhenTheMessageEndsAfterOneInCodeOrder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Listenindex \xC3\xBC" "berschreitet das Maximum (-1)", "Listenindex \xC3\xBC" "berschreitet das Maximum (-1)"},
        {"ends in a letter", "ends in a letter."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a colon:", "ends in a colon:."},
        {"ends in a slash/", "ends in a slash/."},
        {"umlaut \xC3\xBC", "umlaut \xC3\xBC."},
        {"already.", "already."},
        {"bang!", "bang!"},
        {"blank ", "blank "},
        {"dash-", "dash-"},
        {"Fehler beim Festlegen des Pfades: \"/gone/\"", "Fehler beim Festlegen des Pfades: \"/gone/\""},
        {"", ""},
    };
    for (const auto &[message, text] : cases)
        EXPECT_EQ(TApplication::errorBoxText(message), text) << message;
}

} // namespace
