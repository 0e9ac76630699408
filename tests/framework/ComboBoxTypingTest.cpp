// The selector's typing rules on the headless backend: the shared table of cases that each
// toolkit's tests also run on its native combo box, here against the framework's rules alone.
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/TForm.h"
#include "headless/HeadlessBackend.h"
#include "shared/ComboTypingCases.h"

#include <gtest/gtest.h>

#include <vector>

using framework::TComboField;
using framework::TKey;

namespace {

// What a native edit field does with the keys the rules leave to it.
void nativeKey(framework::TComboBox &box, const sharedcases::KeyStroke &stroke, headless::ComboBoxPeer &peer)
{
    if (stroke.key != TKey::Delete)
        return; // Escape, Tab: nothing in the field
    TComboField field = peer.field();
    const auto start = static_cast<std::size_t>(field.selectionStart);
    if (field.selectionLength > 0)
        field.text.erase(start, static_cast<std::size_t>(field.selectionLength));
    else if (start < field.text.size())
        field.text.erase(start, 1);
    else
        return; // nothing behind the caret: no edit
    field.selectionLength = 0;
    box.nativeFieldEdited(field);
}

} // namespace

TEST(ComboBoxTyping, TheSharedCasesHoldForTheRulesThemselves)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    framework::TApplication application(argc, argv);
    for (const sharedcases::ComboTypingCase &c : sharedcases::comboTypingCases()) {
        framework::TForm form;
        auto *box = new framework::TComboBox(&form);
        box->setSorted(true);
        for (const sharedcases::ComboEntry &entry : sharedcases::kComboEntries)
            box->setItemObject(box->addItem(entry.name), entry.number);
        auto &peer = headless::peerOf<headless::ComboBoxPeer>(box);
        std::vector<int> changes;
        box->OnChange = [&](framework::TObject *) { changes.push_back(box->ItemIndex()); };

        box->setItemIndex(c.start);
        TComboField field = peer.field();
        switch (c.caret.kind) {
        case sharedcases::Caret::WholeSelected:
            field.selectionStart = 0;
            field.selectionLength = static_cast<int>(field.text.size());
            break;
        case sharedcases::Caret::AtEnd:
            field.selectionStart = static_cast<int>(field.text.size());
            field.selectionLength = 0;
            break;
        case sharedcases::Caret::At:
            field.selectionStart = c.caret.position;
            field.selectionLength = 0;
            break;
        }
        peer.setField(field);

        for (const sharedcases::KeyStroke &stroke : c.keys) {
            if (!box->nativeKey(stroke.key, stroke.shift, stroke.typed, peer.field()))
                nativeKey(*box, stroke, peer);
        }
        const TComboField after = peer.field();
        EXPECT_EQ(after.text, c.field) << c.what;
        if (c.selected) {
            EXPECT_EQ(after.text.substr(static_cast<std::size_t>(after.selectionStart),
                                        static_cast<std::size_t>(after.selectionLength)),
                      *c.selected)
                << c.what;
        }
        EXPECT_EQ(box->ItemIndex(), c.index) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}
