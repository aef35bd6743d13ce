// Lumopad's start, run exactly as the program runs it, loads no GL: after the start-up windows are
// on the screen, no GL driver and none of Qt's GL integrations is mapped into the process. Run under
// Xvfb with the xcb platform, where a GL context would load Mesa's driver. Exits 0 when it holds.
//
// The GL dispatch libraries (libGLX.so.0, libOpenGL.so.0, libEGL.so.1, libGLdispatch.so.0) are not
// counted: Qt GUI itself links them, so every Qt program maps them, and they load no driver.
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "shell/App.h"
#include "tests/support/TestWaits.h"

#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Mesa's and other vendors' drivers, and the plugins through which Qt's xcb platform reaches them.
QStringList glLibrariesMapped()
{
    static const QRegularExpression glLibrary(QStringLiteral(
        R"((/dri/|/libGLX_|/libEGL_|/libglapi|/libGL\.so|/libgallium|/libLLVM|/xcbglintegrations/|/libQt6OpenGL\.so))"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QSet<QString> found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && glLibrary.match(QString::fromUtf8(line.mid(path))).hasMatch())
            found.insert(QString::fromUtf8(line.mid(path)));
    }
    return found.values();
}

// Every shown window drawn on the screen, and its first paint done.
bool startupWindowsExposed()
{
    int shown = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        ++shown;
        if (!QTest::qWaitForWindowExposed(window, testwait::kHangMs))
            return false;
    }
    QTest::qWait(300);
    return shown > 0;
}

void report(const char* what, const QStringList& libraries)
{
    std::fprintf(stderr, "%s\n", what);
    for (const QString& library : libraries)
        std::fprintf(stderr, "  %s\n", qPrintable(library));
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settingsFolder;  // the settings file the quit writes
    bool exposed = false;
    QStringList atStart;
    QStringList withContext;
    const int exitCode = platform::run(argc, argv, [&] {
        platform::setApplicationFolderForTesting(settingsFolder.path());
        _Startup();
        // Runs once the Open event has shown the clock and the cat.
        QTimer::singleShot(0, [&] {
            exposed = startupWindowsExposed();
            atStart = glLibrariesMapped();
            // The check itself: a GL context made now must show up, or it could never fail.
            QOpenGLContext context;
            QOffscreenSurface surface;
            surface.create();
            if (context.create() && context.makeCurrent(&surface))
                context.doneCurrent();
            withContext = glLibrariesMapped();
            platform::Application::instance()->Quit();
        });
    });

    if (exitCode != 0 || !exposed) {
        std::fprintf(stderr, "the start-up windows were not shown (exit code %d)\n", exitCode);
        return 1;
    }
    if (!atStart.isEmpty()) {
        report("GL loaded at start:", atStart);
        return 1;
    }
    if (withContext.isEmpty()) {
        std::fprintf(stderr, "a GL context loaded nothing this check knows: it cannot tell (no X server with GL?)\n");
        return 1;
    }
    std::fprintf(stderr, "no GL at start; a GL context then loaded %lld libraries\n",
                 static_cast<long long>(withContext.size()));
    return 0;
}
