#include "platform/PopupMenu.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"

#include <QComboBox>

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
        if (onChange)
            guarded(onChange);
    });
}

void PopupMenu::AddRow(const QString& text)
{
    m_combo->addItem(text);
}

void PopupMenu::DeleteAllRows()
{
    m_combo->clear();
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
}

QString PopupMenu::Text() const
{
    return m_combo->currentText();
}

void PopupMenu::applyTextStyle()
{
    m_combo->setFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
}

}  // namespace platform
