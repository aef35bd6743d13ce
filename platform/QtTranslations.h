#pragma once

class QLocale;
class QObject;
class QTranslator;

namespace platform {

// Qt's own texts (the buttons and labels of the standard open, save, print, page setup and colour
// dialogs, the text area's context menu) in the locale's language, from the translations Qt ships.
// Installs them on the application, owned by `owner`, and gives them; null when Qt has none for
// the locale, which stderr names unless the locale is English, Qt's own language.
QTranslator* installQtTranslations(const QLocale& locale, QObject* owner);

}  // namespace platform
