// Names whose bidirectional controls would make them read as something else: shown with the
// controls as escapes, and a shown or edited name mapping back to the bytes it stands for.
#include "shell/Utf8.h"
#include "shell/VisibleControls.h"

#include <gtest/gtest.h>

#include <string>

TEST(VisibleControls, ShowsEveryBidiControlAsItsCodePoint)
{
    const struct {
        const char *what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"right-to-left override", "invoice\u202Efdp.exe", "invoice<U+202E>fdp.exe"},
        {"embeddings and pop", "\u202A\u202B\u202C\u202D", "<U+202A><U+202B><U+202C><U+202D>"},
        {"isolates", "\u2066a\u2067b\u2068c\u2069", "<U+2066>a<U+2067>b<U+2068>c<U+2069>"},
        {"marks", "\u200E\u200F\u061C", "<U+200E><U+200F><U+061C>"},
        {"neighbours stay as they are", "\u2029\u202F\u2065\u206A\u200D\u061B", "\u2029\u202F\u2065\u206A\u200D\u061B"},
        {"other text keeps its bytes", "caf\u00E9 \u20AC \U0001F600 <b>", "caf\u00E9 \u20AC \U0001F600 <b>"},
        {"a literal escape cannot pass for a control", "<U+202E>", "<U+003C>U+202E>"},
        {"nor for an escaped '<'", "<U+003C>", "<U+003C>U+003C>"},
        {"a '<' before a control", "<\u202E", "<<U+202E>"},
        {"look-alikes of no control stay", "<U+0041> <u+202e> <U+202E <U+20Z2>", "<U+0041> <u+202e> <U+202E <U+20Z2>"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shell::shownText(c.name), c.shown) << c.what;
        EXPECT_EQ(shell::toReadableUtf8(c.name), c.shown) << c.what;
        EXPECT_EQ(shell::fromShownName(c.shown), c.name) << c.what << ": the shown text stands for the name";
    }
}

TEST(VisibleControls, BytesThatAreNotUtf8StillShowAndTheControlsAroundThemToo)
{
    // A legacy-code-page byte beside a control: each keeps its own rule.
    EXPECT_EQ(shell::toReadableUtf8("caf\xE9\u202E\xFF<U+202E>"), "caf\u00E9<U+202E>\u00FF<U+003C>U+202E>");
    // A control's bytes cut short are no control: they show as code-page characters.
    EXPECT_EQ(shell::toReadableUtf8("a\xE2\x80"), "a\u00E2\u20AC");
}

TEST(VisibleControls, AnEditedNameMapsBackToTheCharactersItsEscapesShow)
{
    const struct {
        const char *what;
        std::string edited;
        std::string name;
    } cases[] = {
        {"an escape left in place", "invoice<U+202E>fdp.exe.bak", "invoice\u202Efdp.exe.bak"},
        {"an escape removed", "invoicefdp.exe", "invoicefdp.exe"},
        {"an escape typed anew", "<U+2066>x<U+2069>", "\u2066x\u2069"},
        {"an escape cut in half stays text", "a<U+202", "a<U+202"},
        {"lower-case hex stays text", "<U+202e>", "<U+202e>"},
        {"a code point that is no control stays text", "<U+0041><U+FFFF>", "<U+0041><U+FFFF>"},
        {"an escaped '<'", "<U+003C>U+202E>.txt", "<U+202E>.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::fromShownName(c.edited), c.name) << c.what;
}
