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

private:
    void userChose(int row);

    QComboBox* m_combo;
    bool m_changeOnSameRow = false;
    bool m_changedByChoice = false;
};

}  // namespace platform
