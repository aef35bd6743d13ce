/*
 * Wraps a QComboBox as a window control. PopupMenu keeps a flag that is set when the chosen row
 * changes, so that the activated signal Qt sends afterwards can tell a real change from a second
 * choice of the row already shown. ComboBox makes the list editable and raises Change from its
 * text instead.
 */
#include "platform/PopupMenu.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"

#include <QComboBox>
#include <QCompleter>

namespace platform {

PopupMenu::PopupMenu(Window* window, const QString& name, Bounds bounds, Locks locks, const QStringList& rows)
    : Control(window, name, nullptr, bounds, locks)
    , m_combo(new QComboBox)
{
    m_combo->addItems(rows);
    m_combo->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    setWidget(m_combo);
    letWindowSeeKeysFirst();
    applyTextStyle();
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
        // Set before activated arrives for the same choice; userChose reads the flag and clears
        // it.
        m_changedByChoice = true;
        if (onChange)
            guarded(onChange);
    });
    // Qt reports a user's choice after the change it made, and alone when the row stayed the same.
    connect(m_combo, &QComboBox::activated, this, [this](int row) { userChose(row); });
}

void PopupMenu::userChose(int row)
{
    // The flag is read once and cleared: Change already ran for a changed row, so it runs here
    // only for the row already shown with setChangeOnSameRow on. Example: rows A and B with A
    // shown; choosing A again sends activated(0) alone, the flag is false, and onChange runs once.
    const bool changed = m_changedByChoice;
    m_changedByChoice = false;
    if (!changed && m_changeOnSameRow && row == m_combo->currentIndex() && onChange)
        guarded(onChange);
}

void PopupMenu::chooseRow(int row)
{
    if (!Enabled() || row < 0 || row >= m_combo->count())
        return;
    // Cleared first: when the row is already current, setCurrentIndex emits nothing and userChose
    // treats the call as a choice of the same row.
    m_changedByChoice = false;
    m_combo->setCurrentIndex(row);
    userChose(row);
}

void PopupMenu::AddRow(const QString& text)
{
    m_combo->addItem(text);
    // The first row added to an empty list moves the index from -1 to 0, which sets the flag; it
    // is cleared so the next activated is not mistaken for that change.
    m_changedByChoice = false;
}

void PopupMenu::DeleteAllRows()
{
    m_combo->clear();
    m_changedByChoice = false;
}

int PopupMenu::ListCount() const
{
    return m_combo->count();
}

QString PopupMenu::List(int row) const
{
    return m_combo->itemText(row);
}

int PopupMenu::ListIndex() const
{
    return m_combo->currentIndex();
}

void PopupMenu::setListIndex(int row)
{
    m_combo->setCurrentIndex(row);
    m_changedByChoice = false;
}

QString PopupMenu::Text() const
{
    return m_combo->currentText();
}

void PopupMenu::applyTextStyle()
{
    m_combo->setFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
}

ComboBox::ComboBox(Window* window, const QString& name, Bounds bounds, Locks locks, const QStringList& rows)
    : PopupMenu(window, name, bounds, locks, rows)
{
    combo()->setEditable(true);
    combo()->setInsertPolicy(QComboBox::NoInsert);
    // Typed text belongs to the box, not to its window's KeyDown.
    letWindowSeeKeysFirst(false);
    setAutoComplete(false);
    // A chosen row changes the text too: one signal for both, so that a choice raises Change once.
    QObject::disconnect(combo(), &QComboBox::currentIndexChanged, this, nullptr);
    connect(combo(), &QComboBox::currentTextChanged, this, [this] {
        if (onChange)
            guarded(onChange);
    });
}

void ComboBox::setAutoComplete(bool on)
{
    // The completer reads the box's own model, so rows added later are offered too.
    combo()->setCompleter(on ? new QCompleter(combo()->model(), combo()) : nullptr);
}

void ComboBox::setTabStop(bool on)
{
    combo()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace platform
