/*
 * Loads the catalog of Qt's own texts for a locale from Qt's translations folder and installs it
 * on the application, with `owner` as its parent.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace platform {

QTranslator* installQtTranslations(const QLocale& locale, QObject* owner)
{
    // No catalog is looked for and nothing is printed for English or the C locale, since Qt's
    // texts are already in English.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return nullptr;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(owner);
    // "qt" is the catalog that gathers every Qt module's own.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        // A translator that loaded nothing is deleted at once rather than left under its owner.
        delete translator;
        std::fprintf(stderr, "Lumopad: Qt's own translations for %s are not in %s; its standard dialogs show in English.\n",
                     qPrintable(locale.name()), qPrintable(folder));
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace platform
