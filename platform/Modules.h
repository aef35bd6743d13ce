#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <string>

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

// A module that is not a Qt plugin (the synthesiser's engine) may be loaded on a thread of its own,
// and with the C library alone rather than QPluginLoader: a quit may leave that thread running while
// the process ends and Qt's statics go, its record of loaded libraries among them.

// The module's file by its base name, named on the GUI thread: Qt's application path is not safe to
// ask for from another.
std::string moduleLibraryFile(const QString& baseName);

// Loads the module in `file` and gives its entry point by name, or null with the reason. The module
// stays loaded for the life of the process: what its entry makes may outlive any handle kept here.
// A loading that a quit waits for is counted (see ModuleLoadings).
void* loadModuleEntry(const std::string& file, const char* entry, std::string* error = nullptr);

// The loadings of modules that a quit waits for, those of a thread working for something the quit
// gives up. Loading a module runs the constructors of the libraries behind it, and the process's exit
// runs their destructors and marks them as never started: a loading that overlaps the exit runs the
// constructors of libraries the exit has finished again, and some of them abort then (libgomp
// asserts, GObject refuses to register its types twice). So the quit waits for a loading in
// progress, which takes milliseconds, and the work it gave up loads nothing more. A loading on any
// other thread (the GUI thread's, a test's or a benchmark's own) ends before that thread could quit,
// and goes through uncounted.
class ModuleLoadings {
public:
    ModuleLoadings() = default;
    ModuleLoadings(const ModuleLoadings&) = delete;
    ModuleLoadings& operator=(const ModuleLoadings&) = delete;

    // On the working thread, before it loads: its loadings count here from then on.
    void countThisThread();
    // On the quitting thread: waits for a loading in progress, and refuses every later one.
    void close();

private:
    friend void* loadModuleEntry(const std::string& file, const char* entry, std::string* error);
    bool begin();
    void end();

    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_inProgress = 0;
    bool m_closed = false;
};

}  // namespace platform
