#include "framework/ComboBoxRules.h"

#include "framework/ItemTextOrder.h"

#include <algorithm>

namespace framework {
namespace {

// The length of the character that ends at byte end of text (UTF-8; a stray byte counts alone).
std::size_t characterBefore(std::string_view text, std::size_t end)
{
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = end - start;
    const bool valid = (length == 1 && lead < 0x80) || (length == 2 && (lead & 0xE0) == 0xC0)
        || (length == 3 && (lead & 0xF0) == 0xE0) || (length == 4 && (lead & 0xF8) == 0xF0);
    return valid ? length : 1;
}

TComboField wholeSelected(const std::string &text)
{
    return {text, 0, static_cast<int>(text.size()), false};
}

std::optional<ComboOutcome> moveCurrent(const std::vector<std::string> &entries, const ComboState &state, TKey key,
                                        int pageSize)
{
    const int last = static_cast<int>(entries.size()) - 1;
    const int page = std::max(1, pageSize - 1);
    const int from = state.index;
    int to = from;
    switch (key) {
    case TKey::Up: to = from < 0 ? 0 : from - 1; break;
    case TKey::Down: to = from + 1; break;
    case TKey::PageUp: to = from < 0 ? 0 : from - page; break;
    case TKey::PageDown: to = from < 0 ? 0 : from + page; break;
    default: return std::nullopt;
    }
    if (last < 0)
        return ComboOutcome{state, false};
    to = std::clamp(to, 0, last);
    return ComboOutcome{{to, wholeSelected(entries[static_cast<std::size_t>(to)])}, to != from};
}

ComboOutcome typeText(const std::vector<std::string> &entries, const ComboState &state, std::string_view characters)
{
    const TComboField &field = state.field;
    const auto start = static_cast<std::size_t>(std::clamp(field.selectionStart, 0, int(field.text.size())));
    const std::string typed = field.text.substr(0, start) + std::string(characters);
    const int match = firstEntryStartingWith(entries, typed);
    if (match >= 0) {
        const std::string &name = entries[static_cast<std::size_t>(match)];
        std::size_t matched = 0;
        startsWithCaseless(name, typed, &matched);
        const std::string text = typed + name.substr(matched);
        const int rest = static_cast<int>(text.size() - typed.size());
        return {{match, {text, static_cast<int>(typed.size()), rest, true}}, match != state.index};
    }
    const auto end = std::min(field.text.size(), start + static_cast<std::size_t>(std::max(0, field.selectionLength)));
    const std::string text = typed + field.text.substr(end);
    return {{-1, {text, static_cast<int>(typed.size()), 0, false}}, true};
}

std::optional<ComboOutcome> backspace(const ComboState &state)
{
    const TComboField &field = state.field;
    if (field.text.empty())
        return ComboOutcome{state, false};
    std::string text = field.text;
    auto start = static_cast<std::size_t>(std::clamp(field.selectionStart, 0, int(text.size())));
    if (field.selectionLength > 0) {
        text.erase(start, static_cast<std::size_t>(field.selectionLength));
    } else if (start > 0) {
        const std::size_t length = characterBefore(text, start);
        start -= length;
        text.erase(start, length);
    }
    return ComboOutcome{{-1, {text, static_cast<int>(start), 0, false}}, true};
}

} // namespace

bool isPrintable(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

int firstEntryStartingWith(const std::vector<std::string> &entries, std::string_view prefix)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (startsWithCaseless(entries[i], prefix))
            return static_cast<int>(i);
    }
    return -1;
}

int firstEntryEqualTo(const std::vector<std::string> &entries, std::string_view text)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (equalsCaseless(entries[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<ComboOutcome> comboKey(const std::vector<std::string> &entries, const ComboState &state, TKey key,
                                     TShiftState shift, std::string_view typed, int pageSize)
{
    const bool altGr = shift.Ctrl && shift.Alt;
    if ((shift.Ctrl || shift.Alt) && !altGr)
        return std::nullopt;
    if (auto moved = moveCurrent(entries, state, key, pageSize))
        return moved;
    if (key == TKey::Backspace)
        return backspace(state);
    if ((key == TKey::Other || isLetterKey(key)) && !typed.empty() && isPrintable(typed))
        return typeText(entries, state, typed);
    return std::nullopt;
}

ComboOutcome comboFieldEdited(const std::vector<std::string> &entries, const ComboState &, const TComboField &edited)
{
    return {{firstEntryEqualTo(entries, edited.text), edited}, true};
}

} // namespace framework
