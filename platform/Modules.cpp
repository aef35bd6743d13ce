#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace platform {

QString modulePath(const QString& baseName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
}

void sayOnStderr(const QString& line)
{
    qWarning("lumopad: %s", qUtf8Printable(line));
}

QObject* loadPluginModule(const QString& baseName, QString* error)
{
    // The loader is never unloaded: objects made by the module live as long as the program.
    QPluginLoader loader(modulePath(baseName));
    QObject* root = loader.instance();
    if (!root && error)
        *error = loader.errorString();
    return root;
}

}  // namespace platform
