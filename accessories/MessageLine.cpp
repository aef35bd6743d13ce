/*
 * Puts the text in the default editor's message field, reached through deref.
 */
#include "accessories/MessageLine.h"

#include "editor/TextWindow.h"
#include "platform/Errors.h"

void writeMessageLine(const QString& text)
{
    platform::deref(TextWindow::instance().MessageField, "the editor window has no message field").setText(text);
}
