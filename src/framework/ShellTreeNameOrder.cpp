#include "framework/ShellTreeNameOrder.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

namespace framework {
namespace {

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The weight of a byte of a folded key: punctuation and blanks first (in code order), then the
// digits, then the letters (case aside), then the bytes of non-ASCII characters.
struct ByteWeights {
    unsigned char weight[256];
    constexpr ByteWeights()
        : weight{}
    {
        int next = 1;
        for (int c = 1; c < 0x80; ++c) {
            const bool digit = c >= '0' && c <= '9';
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!digit && !letter)
                weight[c] = static_cast<unsigned char>(next++);
        }
        for (int c = '0'; c <= '9'; ++c)
            weight[c] = static_cast<unsigned char>(next++);
        for (int c = 'a'; c <= 'z'; ++c) {
            weight[c] = static_cast<unsigned char>(next);
            weight[c - 'a' + 'A'] = static_cast<unsigned char>(next++);
        }
        for (int c = 0x80; c < 0x100; ++c)
            weight[c] = static_cast<unsigned char>(next++);
    }
};
constexpr ByteWeights kWeights;

unsigned char weightOf(char c)
{
    return kWeights.weight[static_cast<unsigned char>(c)];
}

bool isAscii(std::string_view name)
{
    for (unsigned char c : name) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// Compares two keys token by token: a run of digits counts by its value (leading zeros aside)
// and against any other character as its first digit would; everything else by byte weight.
// The weights fold ASCII letter case, so a plain ASCII name is its own key.
int naturalCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(static_cast<unsigned char>(a[i])) && isDigit(static_cast<unsigned char>(b[j]))) {
            std::size_t si = i;
            while (si < a.size() && a[si] == '0')
                ++si;
            std::size_t sj = j;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            std::size_t ei = si;
            while (ei < a.size() && isDigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            std::size_t ej = sj;
            while (ej < b.size() && isDigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = std::memcmp(a.data() + si, b.data() + sj, ei - si))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const unsigned char ca = weightOf(a[i]);
        const unsigned char cb = weightOf(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// The weights of the first eight bytes up to the first digit, which stands as '0' (a digit run
// orders against other characters like any digit). Two different prefixes order two names the
// same way naturalCompare does, so most comparisons of a sort end on one integer compare.
std::uint64_t prefixOf(std::string_view key)
{
    std::uint64_t prefix = 0;
    std::size_t n = 0;
    for (; n < key.size() && n < 8; ++n) {
        const bool digit = isDigit(static_cast<unsigned char>(key[n]));
        prefix = (prefix << 8) | weightOf(digit ? '0' : key[n]);
        if (digit) {
            ++n;
            break;
        }
    }
    return prefix << (8 * (8 - n));
}

// A non-ASCII name's key: accents and case aside ("Äpfel" sorts with "apfel"), so that letters
// with marks sort beside their base letters.
std::string foldedKey(std::string_view name)
{
    const QString decomposed = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                                   .normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    }
    return key.toCaseFolded().toStdString();
}

struct SortName {
    std::uint64_t prefix;
    std::string_view key; // the name itself when it is plain ASCII, else its case-folded form
    std::string_view raw;
    std::uint32_t entry;
};

bool lessByName(const SortName &a, const SortName &b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    if (const int c = naturalCompare(a.key, b.key))
        return c < 0;
    return a.raw < b.raw;
}

} // namespace

std::vector<std::uint32_t> ShellTreeNameOrder::sorted(const shell::FolderListing &listing)
{
    std::vector<std::uint32_t> order;
    order.reserve(listing.size());
    std::vector<SortName> names;
    names.reserve(listing.size());
    std::vector<std::string> foldedKeys; // stable storage for the keys of non-ASCII names
    std::size_t nonAscii = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing.entries[i].kind == shell::ItemKind::FileSystem && !isAscii(listing.name(i)))
            ++nonAscii;
    }
    foldedKeys.reserve(nonAscii);

    for (std::uint32_t i = 0; i < listing.size(); ++i) {
        if (listing.entries[i].kind != shell::ItemKind::FileSystem) {
            order.push_back(i);
            continue;
        }
        const std::string_view raw = listing.name(i);
        std::string_view key = raw;
        if (!isAscii(raw)) {
            foldedKeys.push_back(foldedKey(raw));
            key = foldedKeys.back();
        }
        names.push_back({prefixOf(key), key, raw, i});
    }
    std::sort(names.begin(), names.end(), lessByName);
    for (const SortName &name : names)
        order.push_back(name.entry);
    return order;
}

bool ShellTreeNameOrder::less(std::string_view a, std::string_view b)
{
    const std::string foldedA = isAscii(a) ? std::string() : foldedKey(a);
    const std::string foldedB = isAscii(b) ? std::string() : foldedKey(b);
    const std::string_view keyA = foldedA.empty() ? a : std::string_view(foldedA);
    const std::string_view keyB = foldedB.empty() ? b : std::string_view(foldedB);
    return lessByName({prefixOf(keyA), keyA, a, 0}, {prefixOf(keyB), keyB, b, 0});
}

} // namespace framework
