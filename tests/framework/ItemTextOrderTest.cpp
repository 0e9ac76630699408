// How the list controls order and match their entries' texts: the same in every locale.
#include "framework/ItemTextOrder.h"
#include "framework/TComboBox.h"
#include "framework/TForm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// The comparison must not depend on the locale: set the C locale for these tests.
class ItemOrderInCLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(ItemOrderInCLocale, ComparesCaseAsideWithTheUnderscoreFirstAndPrefixesBeforeLongerNames)
{
    struct Case
    {
        const char *a;
        const char *b;
        int order;
    };
    const Case cases[] = {
        {"CSIDL_PROGRAM_FILES", "CSIDL_PROGRAMS", -1}, // byte-wise the other way round
        {"CSIDL_DESKTOP", "CSIDL_DESKTOPDIRECTORY", -1},
        {"CSIDL_INTERNET", "CSIDL_INTERNET_CACHE", -1},
        {"CSIDL_SYSTEM", "CSIDL_SYSTEMX86", -1},
        {"abc", "ABC", 0},
        {"a", "B", -1}, // byte-wise 'a' comes after 'B'
        {"a_", "a0", -1},
        {"a9", "aa", -1},
        {"_", "Z", -1},
        {"a-b", "a_b", -1},
        {"\xC3\xA9t\xC3\xA9", "ete", 1}, // accents after the plain letter
        {"\xC3\xA9t\xC3\xA9", "f", -1},  // but before the next letter
        {"", "a", -1},
    };
    const auto sign = [](int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); };
    for (const Case &c : cases) {
        EXPECT_EQ(sign(framework::compareItemText(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(sign(framework::compareItemText(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    }
}

TEST_F(ItemOrderInCLocale, SortsTheFolderNamesIntoTheirDisplayOrderWhateverTheOrderOfAdding)
{
    const std::vector<std::string> display = {
        "CSIDL_ADMINTOOLS", "CSIDL_ALTSTARTUP", "CSIDL_APPDATA", "CSIDL_BITBUCKET", "CSIDL_COMMON_ADMINTOOLS",
        "CSIDL_COMMON_ALTSTARTUP", "CSIDL_COMMON_APPDATA", "CSIDL_COMMON_DESKTOPDIRECTORY", "CSIDL_COMMON_DOCUMENTS",
        "CSIDL_COMMON_FAVORITES", "CSIDL_COMMON_PROGRAMS", "CSIDL_COMMON_STARTMENU", "CSIDL_COMMON_STARTUP",
        "CSIDL_COMMON_TEMPLATES", "CSIDL_CONTROLS", "CSIDL_COOKIES", "CSIDL_DESKTOP", "CSIDL_DESKTOPDIRECTORY",
        "CSIDL_DRIVES", "CSIDL_FAVORITES", "CSIDL_FONTS", "CSIDL_HISTORY", "CSIDL_INTERNET", "CSIDL_INTERNET_CACHE",
        "CSIDL_LOCAL_APPDATA", "CSIDL_MYMUSIC", "CSIDL_MYPICTURES", "CSIDL_MYVIDEO", "CSIDL_NETHOOD",
        "CSIDL_NETWORK", "CSIDL_PERSONAL", "CSIDL_PRINTERS", "CSIDL_PRINTHOOD", "CSIDL_PROFILE",
        "CSIDL_PROGRAM_FILES", "CSIDL_PROGRAMS", "CSIDL_RECENT", "CSIDL_SENDTO", "CSIDL_STARTMENU",
        "CSIDL_STARTUP", "CSIDL_SYSTEM", "CSIDL_SYSTEMX86", "CSIDL_TEMPLATES", "CSIDL_WINDOWS",
    };
    const std::vector<std::string> reversed(display.rbegin(), display.rend());
    std::vector<std::string> interleaved;
    for (std::size_t i = 0; i < display.size(); i += 2)
        interleaved.push_back(display[i]);
    for (std::size_t i = 1; i < display.size(); i += 2)
        interleaved.push_back(display[i]);
    for (const std::vector<std::string> &adding : {reversed, interleaved}) {
        framework::TForm form;
        framework::TComboBox box(&form);
        box.setSorted(true);
        for (const std::string &name : adding) {
            const auto number = std::find(display.begin(), display.end(), name) - display.begin();
            box.setItemObject(box.addItem(name), number);
        }
        EXPECT_EQ(box.itemTexts(), display);
        for (int i = 0; i < box.itemCount(); ++i)
            EXPECT_EQ(box.itemObject(i), i) << box.itemText(i);
    }
}

} // namespace
