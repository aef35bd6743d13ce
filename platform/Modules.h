#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The heavy parts of the program (the web engine, the media player, the synthesiser) live in modules
// beside the executable, loaded the first time they are needed, so that start-up never pays for them.

// The path of a module by its base name ("lumopad_media"), as the loaders expect it.
QString modulePath(const QString& baseName);

// Loads a plugin module once and gives its root object, or null with the loader's reason.
QObject* loadPluginModule(const QString& baseName, QString* error = nullptr);

// One line on stderr for a part of the program that cannot work, so that whoever looks into the
// installation from a terminal finds what is missing and why.
void sayOnStderr(const QString& line);

template <class Interface>
Interface* loadPluginModule(const QString& baseName, QString* error = nullptr)
{
    return qobject_cast<Interface*>(loadPluginModule(baseName, error));
}

}  // namespace platform
