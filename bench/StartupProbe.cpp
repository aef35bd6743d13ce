// Starts the program exactly as lumopad does and reports how long the start took, until the last
// window it shows at start is on the screen, and what the process holds in memory two seconds later. With LUMOPAD_PROBE_BROWSER=1 it then
// opens the browser and reports how long the window took to show with both panes made, and until
// both panes had loaded a blank page, with the memory of the engine's helper processes. With
// LUMOPAD_PROBE_FIRST_NOTE=1 it plays one note and reports what making the synthesiser cost. With
// LUMOPAD_PROBE_GL_AT_START=1 it starts with a shared GL context, as the program once did.
//
// The same source is built twice: lumopad_probe links what lumopad links, lumopad_probe_webengine
// links the web engine as well, so the difference between them is what linking the engine costs.

#include "accessories/URLWindow.h"
#include "bench/ProbeSupport.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/HTMLViewer.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// Every process descended from this one: the engine's zygote and its renderers.
QStringList descendantsOf(const QString& root)
{
    QHash<QString, QStringList> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (const QString& pid : entries) {
        if (!digits.match(pid).hasMatch())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The parent is the second field after the command, which is in parentheses and may hold spaces.
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children[QString::fromLatin1(rest[1])] << pid;
    }
    QStringList found;
    QStringList queue{root};
    while (!queue.isEmpty()) {
        const QString pid = queue.takeFirst();
        for (const QString& child : children.value(pid)) {
            found << child;
            queue << child;
        }
    }
    return found;
}

double msSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void openBrowserAndReport()
{
    const auto opening = std::chrono::steady_clock::now();
    URLWindow& browser = URLWindow::instance();
    const double shownMs = msSince(opening);

    auto* pending = new int(2);
    auto loaded = [opening, shownMs, pending](bool) {
        if (--*pending > 0)
            return;
        delete pending;
        const double readyMs = msSince(opening);
        const probe::Memory self = probe::memoryOf(QStringLiteral("self"));
        probe::Memory helpers;
        const QStringList pids = descendantsOf(QString::number(QCoreApplication::applicationPid()));
        for (const QString& pid : pids) {
            const probe::Memory m = probe::memoryOf(pid);
            helpers.rssKb += m.rssKb;
            helpers.pssKb += m.pssKb;
        }
        std::printf("browser_shown_ms=%.1f browser_ready_ms=%.1f browser_pss_kb=%ld helpers=%lld helpers_pss_kb=%ld\n",
                    shownMs, readyMs, self.pssKb, static_cast<long long>(pids.size()), helpers.pssKb);
        std::fflush(stdout);
        platform::Application::instance()->Quit();
    };
    browser.HTMLViewer1->onDocumentComplete = loaded;
    browser.HTMLViewer2->onDocumentComplete = loaded;
    browser.HTMLViewer1->LoadURL(QStringLiteral("about:blank"));
    browser.HTMLViewer2->LoadURL(QStringLiteral("about:blank"));
}

void playFirstNoteAndReport()
{
    const auto playing = std::chrono::steady_clock::now();
    platform::Synthesizer::instance().noteOn(1, 60, 100);
    const double noteMs = msSince(playing);
    const probe::Memory self = probe::memoryOf(QStringLiteral("self"));
    std::printf("first_note_ms=%.1f note_rss_kb=%ld note_pss_kb=%ld\n", noteMs, self.rssKb, self.pssKb);
    std::fflush(stdout);
}

void afterStart()
{
    if (qEnvironmentVariable("LUMOPAD_PROBE_FIRST_NOTE") == QLatin1String("1"))
        playFirstNoteAndReport();
    if (qEnvironmentVariable("LUMOPAD_PROBE_BROWSER") == QLatin1String("1"))
        openBrowserAndReport();
    else
        platform::Application::instance()->Quit();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settingsFolder;  // the settings file the quit writes stays out of the build
    // What a start costs with a shared GL context made with the application object, as the web
    // engine would have it if the program made it at start.
    if (qEnvironmentVariable("LUMOPAD_PROBE_GL_AT_START") == QLatin1String("1"))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return platform::run(argc, argv, [&settingsFolder] {
        platform::setApplicationFolderForTesting(settingsFolder.path());
        _Startup();
        // Runs once the Open event has shown its windows.
        QTimer::singleShot(0, [] { probe::reportStart(afterStart); });
    });
}
