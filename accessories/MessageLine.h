#pragma once

#include <QString>

// The default editor window's message line, which the cat and the clock talk on. It is reached
// through the editor's accessor, so a closed default editor window opens again to show the text.
void writeMessageLine(const QString& text);
