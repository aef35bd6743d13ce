/*
 * Finds modules beside the executable and loads them. Qt plugins go through QPluginLoader, and
 * other modules through dlopen and dlsym. A ModuleLoadings object counts the dlopen calls in
 * progress on threads that registered with it, so that close can wait for them and refuse any
 * later ones.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

#include <dlfcn.h>

namespace platform {

namespace {

// The loadings of this thread that a quit waits for; null on a thread whose loadings it need not.
thread_local ModuleLoadings* t_countedLoadings = nullptr;

}  // namespace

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

// "lumopad_media" becomes liblumopad_media.so in the application's directory, in the file system's
// encoding.
std::string moduleLibraryFile(const QString& baseName)
{
    const QFileInfo base(modulePath(baseName));
    return QFile::encodeName(base.dir().filePath(QStringLiteral("lib%1.so").arg(base.fileName()))).toStdString();
}

void ModuleLoadings::countThisThread()
{
    t_countedLoadings = this;
}

void ModuleLoadings::close()
{
    std::unique_lock lock(m_lock);
    // Closing under the lock before waiting means every begin after this returns false. end's
    // notify wakes the wait when the count reaches zero.
    m_closed = true;
    m_ended.wait(lock, [this] { return m_inProgress == 0; });
}

bool ModuleLoadings::begin()
{
    const std::lock_guard lock(m_lock);
    if (m_closed)
        return false;
    ++m_inProgress;
    return true;
}

void ModuleLoadings::end()
{
    const std::lock_guard lock(m_lock);
    --m_inProgress;
    m_ended.notify_all();
}

void* loadModuleEntry(const std::string& file, const char* entry, std::string* error)
{
    // A thread that never called countThisThread reads null here and loads uncounted.
    ModuleLoadings* counted = t_countedLoadings;
    if (counted && !counted->begin()) {
        if (error)
            *error = file + ": not loaded, the program is quitting";
        return nullptr;
    }
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Only dlopen is counted. end runs whether it succeeded or not, so the count stays balanced.
    if (counted)
        counted->end();
    void* found = module ? dlsym(module, entry) : nullptr;
    if (!found && error) {
        // dlerror reports the latest failure, whether from dlopen or dlsym. When it has none, a
        // message naming the file and entry is built.
        const char* reason = dlerror();
        *error = reason ? reason : file + ": no " + entry + " in it";
    }
    return found;
}

}  // namespace platform
