#include "framework/TComboBox.h"

#include "framework/Exception.h"

namespace framework {

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, [this](int) { fire(OnChange, this); });
}

void TComboBox::clearItems()
{
    const QSignalBlocker blocker(this);
    clear();
}

int TComboBox::compareItemText(const QString &a, const QString &b)
{
    auto rank = [](QChar c) -> int {
        if (c == QLatin1Char('_'))
            return 1;
        if (c.isDigit())
            return 0x100 + c.unicode();
        if (c.isLetter())
            return 0x1000 + c.toUpper().unicode();
        return 2 + c.unicode() % 0x100;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = rank(a[i]) - rank(b[i]);
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int TComboBox::addItem(const QString &text)
{
    const QSignalBlocker blocker(this);
    int at = count();
    if (sorted_) {
        at = 0;
        while (at < count() && compareItemText(itemText(at), text) <= 0)
            ++at;
    }
    insertItem(at, text);
    return at;
}

void TComboBox::setItemObject(int index, std::intptr_t value)
{
    if (index < 0 || index >= count())
        throw EListError::indexOutOfRange(index);
    setItemData(index, QVariant::fromValue<qlonglong>(value));
}

std::intptr_t TComboBox::itemObject(int index) const
{
    if (index < 0 || index >= count())
        throw EListError::indexOutOfRange(index);
    return static_cast<std::intptr_t>(itemData(index).toLongLong());
}

void TComboBox::setItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

} // namespace framework
