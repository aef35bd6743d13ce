#pragma once

#include "platform/Controls.h"

#include <QLineEdit>

// Shows a result in a field from its first character, so that a number longer than its field shows
// its sign and leading digits rather than its last ones.
inline void showResult(platform::TextField* field, const QString& text)
{
    field->setText(text);
    field->lineEdit()->setCursorPosition(0);
}
