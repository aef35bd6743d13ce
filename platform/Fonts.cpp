/*
 * Builds QFonts from layout font names and lists the installed families. makeFont starts from the
 * application font and sets a family list, the requested name first and then Japanese fallbacks,
 * which Qt tries in order. Font and FontCount index one list, read once from the font database
 * unless tests set their own.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace platform {

namespace {

bool isMinchoName(const QString& name)
{
    // Any name containing "Serif" counts as Mincho, so "Noto Serif" falls back to IPAMincho.
    return name.contains(QStringLiteral("明朝")) || name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive)
        || name.contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
}

QStringList& familiesForTesting()
{
    static QStringList families;
    return families;
}

const QStringList& installedFamilies()
{
    if (!familiesForTesting().isEmpty())
        return familiesForTesting();
    static const QStringList families = QFontDatabase::families();
    return families;
}

}  // namespace

QFont makeFont(const QString& name, double pixelSize, bool bold, bool italic, bool underline)
{
    QFont font = QApplication::font();
    QStringList families;
    if (!name.isEmpty() && name != QLatin1String("System"))
        families << name;
    if (isMinchoName(name))
        families << QStringLiteral("IPAMincho") << QStringLiteral("IPAPMincho");
    else
        families << font.family() << QStringLiteral("IPAGothic") << QStringLiteral("IPAPGothic");
    font.setFamilies(families);
    // A size of 0 or below takes kDefaultTextSize, and a fractional size is truncated, so 10.7
    // gives 10 pixels.
    font.setPixelSize(static_cast<int>(pixelSize > 0 ? pixelSize : kDefaultTextSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QString Font(int index)
{
    const QStringList& families = installedFamilies();
    if (index < 0 || index >= families.size())
        return {};
    return families.at(index);
}

int FontCount()
{
    return static_cast<int>(installedFamilies().size());
}

void setFontFamiliesForTesting(const QStringList& families)
{
    familiesForTesting() = families;
}

}  // namespace platform
