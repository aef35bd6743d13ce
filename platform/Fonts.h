#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// Text sizes are pixel sizes: the layouts were drawn at 72 dpi, where a point is a pixel.
constexpr double kDefaultTextSize = 12;

// A font requested by name. A name that is not installed falls back to a Japanese face of the same
// kind (Mincho for Mincho names, Gothic otherwise), so Japanese text always shows. "System" is the
// platform's user-interface face. A size of 0 means the default size.
QFont makeFont(const QString& name, double pixelSize, bool bold = false, bool italic = false, bool underline = false);

// The installed font families, in the platform's order.
QString Font(int index);
int FontCount();
// Test seam: the families that Font and FontCount give; an empty list restores the installed ones.
void setFontFamiliesForTesting(const QStringList& families);

}  // namespace platform
