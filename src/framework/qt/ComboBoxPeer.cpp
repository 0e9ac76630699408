#include "framework/qt/ComboBoxPeer.h"

#include "framework/TComboBox.h"
#include "framework/qt/ComboAccessible.h"
#include "framework/qt/EditPeer.h"
#include "framework/qt/Keys.h"
#include "framework/qt/ValueTypes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace framework::qt {
namespace {

// The characters of text before byte offset bytes, as a position in its UTF-16 form.
int positionOf(const std::string &text, int bytes)
{
    const auto end = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    return static_cast<int>(fromUtf8(std::string_view(text).substr(0, end)).size());
}

class ComboWidget : public QComboBox
{
public:
    ComboWidget(TComboBox &box, QWidget *parent)
        : QComboBox(parent)
        , box_(box)
    {
        useSelectorAccessible(*this); // announced by its name and its entry when it takes the focus
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        QLineEdit *edit = lineEdit();
        QObject::disconnect(edit, nullptr, this, nullptr);
        connect(edit, &QLineEdit::textChanged, this, &QComboBox::editTextChanged);
        connect(edit, &QLineEdit::textChanged, this, &QComboBox::currentTextChanged);
        connect(edit, &QLineEdit::textEdited, this, [this] { box_.nativeFieldEdited(fieldOf(*lineEdit())); });
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this] { updateMicroFocus(); }); // input methods
        connect(edit, &QLineEdit::selectionChanged, this, [this] { updateMicroFocus(); });
        edit->installEventFilter(this);
        view()->installEventFilter(this);
        // The field offers cut, copy and paste on a right-click, as the system's edit field does.
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        // A pick in the dropped-down list; Qt has made the entry current and shown its name.
        connect(this, &QComboBox::activated, this, [this](int index) { box_.nativeItemPicked(index); });
    }

    // Every entry reads whole in the field and in the dropped-down list, whatever font stands in
    // for the designed one (the desktop's substitute for "MS Sans Serif" is wider). The list is
    // made as wide as its widest entry; the field keeps its designed width and draws its text in
    // a narrower cut of the same font, just narrow enough for the widest entry.
    void entryAdded(const QString &text)
    {
        if (const int width = fontMetrics().horizontalAdvance(text); width > widest_) {
            widest_ = width;
            widestText_ = text;
            fitField();
        }
    }
    void entriesCleared()
    {
        widest_ = 0;
        widestText_.clear();
        fitField();
    }

    void showPopup() override
    {
        const bool scrolls = count() > maxVisibleItems();
        view()->setMinimumWidth(view()->sizeHintForColumn(modelColumn()) + 2 * view()->frameWidth()
                                + (scrolls ? view()->verticalScrollBar()->sizeHint().width() : 0));
        QComboBox::showPopup();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QComboBox::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            widest_ = 0;
            widestText_.clear();
            for (int i = 0; i < count(); ++i)
                entryAdded(itemText(i));
            fitField();
        }
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QComboBox::resizeEvent(event);
        fitField();
    }
    void showEvent(QShowEvent *event) override
    {
        QComboBox::showEvent(event);
        fitField();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QComboBox::focusInEvent(event);
        box_.nativeFocusIn(focusReasonOf(event->reason()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!handleKey(event))
            QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const int delta = event->angleDelta().y();
        if (view()->isVisible() || delta == 0) {
            QComboBox::wheelEvent(event);
            return;
        }
        event->accept();
        box_.nativeWheel(delta > 0 ? -1 : 1);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (watched == lineEdit())
                return handleKey(key);
            // While the list is dropped down the keys still work on the field: the arrow keys
            // change the current entry at once and typing completes; the list follows.
            if (watched == view() && handleKey(key)) {
                view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    void fitField()
    {
        // The field has its real width once the selector shows (a resize event comes then).
        if (!isVisible())
            return;
        QLineEdit *edit = lineEdit();
        QFont narrowed = font();
        // A line edit keeps 2 pixels clear on either side of its text, and the caret takes one
        // behind it.
        const int room = edit->width() - 2 * 2 - 1;
        if (widest_ > room && room > 0) {
            // Glyphs round to whole pixels, so the first guess may land a pixel or two wide.
            for (int stretch = room * 100 / widest_; stretch >= 50; stretch -= 2) {
                narrowed.setStretch(stretch);
                if (QFontMetrics(narrowed).horizontalAdvance(widestText_) <= room)
                    break;
            }
        }
        if (edit->font() != narrowed)
            edit->setFont(narrowed);
    }

    bool handleKey(QKeyEvent *event)
    {
        // The system key makes a shortcut of the desktop's, never a character.
        if (event->modifiers() & Qt::MetaModifier)
            return false;
        return box_.nativeKey(keyOf(*event), shiftOf(*event), toUtf8(event->text()), fieldOf(*lineEdit()));
    }

    TComboBox &box_;
    int widest_ = 0; // the widest entry's width in the selector's own font
    QString widestText_;
};

} // namespace

TComboField fieldOf(const QLineEdit &edit)
{
    const QString text = edit.text();
    const auto bytesBefore = [&](int position) { return static_cast<int>(text.left(position).toUtf8().size()); };
    TComboField field;
    field.text = toUtf8(text);
    if (edit.hasSelectedText()) {
        const int start = edit.selectionStart();
        const int end = start + static_cast<int>(edit.selectedText().size());
        field.selectionStart = bytesBefore(start);
        field.selectionLength = bytesBefore(end) - field.selectionStart;
        field.caretAtStart = edit.cursorPosition() == start;
    } else {
        field.selectionStart = bytesBefore(edit.cursorPosition());
    }
    return field;
}

void showField(QLineEdit &edit, const TComboField &field)
{
    const QSignalBlocker blocker(&edit);
    const QString text = fromUtf8(field.text);
    if (edit.text() != text)
        edit.setText(text);
    const int start = positionOf(field.text, field.selectionStart);
    if (field.selectionLength <= 0) {
        edit.setCursorPosition(start);
        return;
    }
    const int end = positionOf(field.text, field.selectionStart + field.selectionLength);
    if (field.caretAtStart)
        edit.setSelection(end, start - end);
    else
        edit.setSelection(start, end - start);
}

ComboBoxPeer::ComboBoxPeer(TComboBox &comboBox)
    : Peer(comboBox, new ComboWidget(comboBox, parentContainerOf(comboBox)))
{
    this->comboBox()->setMaxVisibleItems(comboBox.DropDownCount());
}

void ComboBoxPeer::setAccessibleName(const std::string &name)
{
    Peer::setAccessibleName(name);
    if (QLineEdit *field = lineEdit())
        field->setAccessibleName(QString::fromStdString(name));
}

QComboBox *ComboBoxPeer::comboBox() const
{
    return static_cast<QComboBox *>(widget_.data());
}

QLineEdit *ComboBoxPeer::lineEdit() const
{
    return widget_ ? comboBox()->lineEdit() : nullptr;
}

void ComboBoxPeer::insertItem(int index, const std::string &text)
{
    QComboBox *box = comboBox();
    if (!box)
        return;
    // Qt makes the first entry of an empty list current and shows its name; the selector keeps
    // its current entry (moved along, as Qt does too) and the field as they were.
    const TComboField kept = field();
    const bool noneCurrent = box->currentIndex() < 0;
    const QSignalBlocker blocker(box);
    box->insertItem(index, fromUtf8(text));
    static_cast<ComboWidget *>(box)->entryAdded(box->itemText(index));
    // Only the first entry of an empty list is made current; resetting an index that stayed
    // at -1 would still empty the field and lay its text out twice for every entry added.
    if (noneCurrent && box->currentIndex() >= 0)
        box->setCurrentIndex(-1);
    showField(*box->lineEdit(), kept);
}

void ComboBoxPeer::clearItems()
{
    QComboBox *box = comboBox();
    if (!box)
        return;
    const TComboField kept = field();
    const QSignalBlocker blocker(box);
    box->clear();
    static_cast<ComboWidget *>(box)->entriesCleared();
    showField(*box->lineEdit(), kept);
}

void ComboBoxPeer::setCurrentItem(int index)
{
    QComboBox *box = comboBox();
    if (!box || box->currentIndex() == index)
        return;
    // Qt shows the entry's name in the field; the field is the selector's to set.
    const TComboField kept = field();
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
    showField(*box->lineEdit(), kept);
}

void ComboBoxPeer::setField(const TComboField &field)
{
    if (QLineEdit *edit = lineEdit())
        showField(*edit, field);
}

TComboField ComboBoxPeer::field() const
{
    const QLineEdit *edit = lineEdit();
    return edit ? fieldOf(*edit) : TComboField{};
}

void ComboBoxPeer::setDropDownCount(int count)
{
    if (QComboBox *box = comboBox())
        box->setMaxVisibleItems(count);
}

} // namespace framework::qt

std::unique_ptr<framework::ComboBoxPeer> framework::backend::createComboBoxPeer(TComboBox &comboBox)
{
    return std::make_unique<qt::ComboBoxPeer>(comboBox);
}
