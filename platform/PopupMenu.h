#pragma once

#include "platform/Control.h"
#include "platform/Controls.h"

#include <QStringList>

class QComboBox;

namespace platform {

// A pop-up list of rows; ListIndex is the chosen row from 0, or -1 for none.
class PopupMenu : public Control, public TextStyled {
    Q_OBJECT
public:
    PopupMenu(Window* window, const QString& name, Bounds bounds, Locks locks, const QStringList& rows = {});

    void AddRow(const QString& text);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int row) const;
    int ListIndex() const;
    void setListIndex(int row);
    QString Text() const;  // the chosen row's text

    // Chooses a row as the user does in the open list.
    void chooseRow(int row);
    // Whether the user's choice of the row already shown raises Change again (by default it does
    // not: nothing changed). For lists whose rows act rather than select ("a new random colour").
    void setChangeOnSameRow(bool on) { m_changeOnSameRow = on; }

    std::function<void()> onChange;

protected:
    void applyTextStyle() override;
    QComboBox* combo() const { return m_combo; }

private:
    void userChose(int row);

    QComboBox* m_combo;
    bool m_changeOnSameRow = false;
    bool m_changedByChoice = false;
};

// A pop-up list whose text the user may also type. Text is the chosen or typed text, which need not
// be one of the rows, and every change of it raises Change.
class ComboBox : public PopupMenu {
    Q_OBJECT
public:
    ComboBox(Window* window, const QString& name, Bounds bounds, Locks locks, const QStringList& rows = {});

    // Whether typing completes the text from the rows.
    void setAutoComplete(bool on);
    // Whether Tab stops at the box (a click still gives it the focus).
    void setTabStop(bool on);
};

}  // namespace platform
