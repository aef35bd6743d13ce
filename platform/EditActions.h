#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Whether the item is one of the built-in Edit menu actions below.
inline bool isTextWidgetEditAction(const QString& itemName)
{
    static const QStringList names{"EditCut", "EditCopy", "EditPaste", "EditSelectAll", "EditClear"};
    return names.contains(itemName);
}

// The built-in Edit menu actions of a Qt text widget (a QLineEdit or a QPlainTextEdit: both offer
// cut, copy, paste and selectAll); `clear` deletes the selection. False for any other item.
template <class TextWidget, class Clear>
bool runTextWidgetEditAction(TextWidget& widget, const QString& itemName, Clear clear)
{
    if (itemName == QLatin1String("EditCut"))
        widget.cut();
    else if (itemName == QLatin1String("EditCopy"))
        widget.copy();
    else if (itemName == QLatin1String("EditPaste"))
        widget.paste();
    else if (itemName == QLatin1String("EditSelectAll"))
        widget.selectAll();
    else if (itemName == QLatin1String("EditClear"))
        clear();
    else
        return false;
    return true;
}

}  // namespace platform
