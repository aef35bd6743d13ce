#pragma once

#include <QLatin1String>
#include <QString>

#include <optional>
#include <utility>

namespace platform {

// The built-in Edit menu actions of a Qt text widget.
enum class TextWidgetEditAction { Cut, Copy, Paste, SelectAll, Clear };

// The action the Edit menu item of that name stands for; none for any other item.
inline std::optional<TextWidgetEditAction> textWidgetEditAction(const QString& itemName)
{
    static const std::pair<QLatin1String, TextWidgetEditAction> kItems[] = {
        {QLatin1String("EditCut"), TextWidgetEditAction::Cut},
        {QLatin1String("EditCopy"), TextWidgetEditAction::Copy},
        {QLatin1String("EditPaste"), TextWidgetEditAction::Paste},
        {QLatin1String("EditSelectAll"), TextWidgetEditAction::SelectAll},
        {QLatin1String("EditClear"), TextWidgetEditAction::Clear},
    };
    for (const auto& [name, action] : kItems) {
        if (itemName == name)
            return action;
    }
    return std::nullopt;
}

// Runs the action on a Qt text widget (a QLineEdit or a QPlainTextEdit: both offer cut, copy, paste
// and selectAll); `clear` deletes the selection.
template <class TextWidget, class Clear>
void runTextWidgetEditAction(TextWidget& widget, TextWidgetEditAction action, Clear clear)
{
    switch (action) {
    case TextWidgetEditAction::Cut:
        widget.cut();
        break;
    case TextWidgetEditAction::Copy:
        widget.copy();
        break;
    case TextWidgetEditAction::Paste:
        widget.paste();
        break;
    case TextWidgetEditAction::SelectAll:
        widget.selectAll();
        break;
    case TextWidgetEditAction::Clear:
        clear();
        break;
    }
}

// The same by the item's name; false for an item that is none of these actions.
template <class TextWidget, class Clear>
bool runTextWidgetEditAction(TextWidget& widget, const QString& itemName, Clear clear)
{
    const std::optional<TextWidgetEditAction> action = textWidgetEditAction(itemName);
    if (action)
        runTextWidgetEditAction(widget, *action, clear);
    return action.has_value();
}

}  // namespace platform
