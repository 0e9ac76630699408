#include "framework/TComboBox.h"

#include "framework/Exception.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace framework {
namespace {

// Sort weight of one character: its group (other characters, digits, letters) and, within it,
// the letter without accent and case.
struct Weight
{
    int group;
    char16_t value;
    auto operator<=>(const Weight &) const = default;
};

Weight primaryWeight(QChar c)
{
    if (c.isDigit())
        return {1, static_cast<char16_t>(c.unicode())};
    if (c.isLetter()) {
        QChar base = c;
        if (c.decompositionTag() == QChar::Canonical) {
            const QString parts = c.decomposition();
            if (!parts.isEmpty())
                base = parts.front();
        }
        return {2, base.toCaseFolded().unicode()};
    }
    return {0, static_cast<char16_t>(c.unicode())};
}

int sign(auto difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

} // namespace

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Completion is ours, key by key. Qt's completer and its own reactions to the line edit
    // (Enter and losing the focus pick an entry whose text equals the field) would change the
    // current entry behind our back, so the line edit talks to us alone.
    setCompleter(nullptr);
    QLineEdit *edit = lineEdit();
    QObject::disconnect(edit, nullptr, this, nullptr);
    connect(edit, &QLineEdit::textChanged, this, &QComboBox::editTextChanged);
    connect(edit, &QLineEdit::textChanged, this, &QComboBox::currentTextChanged);
    connect(edit, &QLineEdit::textEdited, this, &TComboBox::textEditedByUser);
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this] { updateMicroFocus(); }); // input methods
    connect(edit, &QLineEdit::selectionChanged, this, [this] { updateMicroFocus(); });
    edit->installEventFilter(this);
    view()->installEventFilter(this);
    // The field offers cut, copy and paste on a right-click, as the system's edit field does.
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);

    // Qt's own paths of the user's choice: a pick in the dropped-down list, the mouse wheel.
    // Everything our code changes runs with signals blocked.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { changed(); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Picking the entry that is current already: the field shows its name again.
        if (index >= 0 && lineEdit()->text() != itemText(index)) {
            const QSignalBlocker blocker(lineEdit());
            lineEdit()->setText(itemText(index));
        }
    });
}

void TComboBox::clearItems()
{
    const QString field = currentText();
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    setIndexAndText(-1, field);
}

int TComboBox::compareItemText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto order = primaryWeight(a[i]) <=> primaryWeight(b[i]);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Equal but for accents or case: accents decide, case does not.
    for (qsizetype i = 0; i < n; ++i) {
        const int d = sign(int(a[i].toCaseFolded().unicode()) - int(b[i].toCaseFolded().unicode()));
        if (d != 0)
            return d;
    }
    return 0;
}

int TComboBox::addItem(const QString &text)
{
    int at = count();
    if (sorted_) {
        // After the entries that compare equal, so that equal names keep the order of adding.
        const auto before = [&](int i) { return compareItemText(itemText(i), text) <= 0; };
        int low = 0;
        int high = count();
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (before(mid))
                low = mid + 1;
            else
                high = mid;
        }
        at = low;
    }
    // Qt makes the first entry of an empty list current and shows its name; the framework's
    // list keeps the current entry (moved along) and the field as they were.
    const int current = currentIndex();
    const QString field = currentText();
    {
        const QSignalBlocker blocker(this);
        insertItem(at, text);
    }
    setIndexAndText(current < 0 ? -1 : (current >= at ? current + 1 : current), field);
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

void TComboBox::setIndexAndText(int index, const QString &text)
{
    QLineEdit *edit = lineEdit();
    const QSignalBlocker blocker(this);
    const QSignalBlocker editBlocker(edit);
    setCurrentIndex(index);
    if (edit->text() != text)
        edit->setText(text);
}

void TComboBox::setIndexKeepingText(int index)
{
    QLineEdit *edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = static_cast<int>(edit->selectedText().size());
    setIndexAndText(index, edit->text());
    const QSignalBlocker editBlocker(edit);
    if (selectionStart >= 0 && selectionLength > 0) {
        if (cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit->setSelection(selectionStart, selectionLength);
    } else {
        edit->setCursorPosition(cursor);
    }
}

int TComboBox::firstEntryStartingWith(const QString &prefix) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int TComboBox::firstEntryEqualTo(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TComboBox::changed()
{
    fire(OnChange, this);
}

void TComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // As the system's combo box does: coming in other than by a click selects the whole text,
    // so that typing replaces it.
    if (event->reason() != Qt::MouseFocusReason)
        lineEdit()->selectAll();
}

void TComboBox::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QComboBox::keyPressEvent(event);
}

bool TComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == lineEdit())
            return handleKey(key);
        // While the list is dropped down the keys still work on the field: the arrow keys change
        // the current entry at once and typing completes; the list follows the current entry.
        if (watched == view() && handleKey(key)) {
            view()->setCurrentIndex(view()->model()->index(currentIndex(), modelColumn(), rootModelIndex()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

bool TComboBox::handleKey(QKeyEvent *event)
{
    // Shortcuts (cut, paste, Alt+Down for the list) go their usual way. Ctrl and Alt together
    // are AltGr on Windows, which types characters.
    const Qt::KeyboardModifiers m = event->modifiers();
    const bool altGr = (m & Qt::ControlModifier) && (m & Qt::AltModifier);
    if (((m & (Qt::ControlModifier | Qt::AltModifier)) && !altGr) || (m & Qt::MetaModifier))
        return false;
    if (moveCurrent(event->key()))
        return true;
    if (event->key() == Qt::Key_Backspace) {
        backspace();
        return true;
    }
    const QString text = event->text();
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) {
        typeText(text);
        return true;
    }
    return false;
}

bool TComboBox::moveCurrent(int key)
{
    const int last = count() - 1;
    const int page = std::max(1, maxVisibleItems() - 1);
    const int from = currentIndex();
    int to = from;
    switch (key) {
    case Qt::Key_Up:
        to = from < 0 ? 0 : from - 1;
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_PageUp:
        to = from < 0 ? 0 : from - page;
        break;
    case Qt::Key_PageDown:
        to = from < 0 ? 0 : from + page;
        break;
    default:
        return false;
    }
    if (last < 0)
        return true;
    to = std::clamp(to, 0, last);
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(to);
    }
    lineEdit()->selectAll();
    if (to != from)
        changed();
    return true;
}

void TComboBox::typeText(const QString &characters)
{
    QLineEdit *edit = lineEdit();
    const int before = currentIndex();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString typed = edit->text().left(start) + characters;
    const int match = firstEntryStartingWith(typed);
    if (match >= 0) {
        const QString name = itemText(match);
        {
            const QSignalBlocker blocker(this);
            const QSignalBlocker editBlocker(edit);
            setCurrentIndex(match);
            edit->setText(typed + name.mid(typed.size()));
            edit->setSelection(edit->text().size(), -(edit->text().size() - typed.size()));
        }
        if (match != before)
            changed();
        return;
    }
    {
        const QSignalBlocker editBlocker(edit);
        edit->insert(characters);
    }
    setIndexKeepingText(-1);
    changed();
}

void TComboBox::backspace()
{
    QLineEdit *edit = lineEdit();
    if (edit->text().isEmpty())
        return;
    {
        const QSignalBlocker editBlocker(edit);
        edit->backspace();
    }
    setIndexKeepingText(-1);
    changed();
}

void TComboBox::textEditedByUser(const QString &text)
{
    setIndexKeepingText(firstEntryEqualTo(text));
    changed();
}

} // namespace framework
