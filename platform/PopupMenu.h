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

    std::function<void()> onChange;

protected:
    void applyTextStyle() override;

private:
    QComboBox* m_combo;
};

}  // namespace platform
