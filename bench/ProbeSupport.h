#pragma once

// What the start-up probes share: the time since the benchmark launched the process, the memory the
// process holds, and the moment every window it shows is on the screen.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <functional>

namespace probe {

struct Memory {
    long rssKb = 0;
    long pssKb = 0;
};

inline Memory memoryOf(const QString& pid)
{
    Memory m;
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "Rss:")
            m.rssKb = parts[1].toLong();
        else if (parts[0] == "Pss:")
            m.pssKb = parts[1].toLong();
    }
    return m;
}

inline double msSinceLaunch()
{
    // The script stamps the wall clock just before it starts the process.
    const qint64 launchedNs = qEnvironmentVariable("LUMOPAD_PROBE_T0_NS").toLongLong();
    if (launchedNs == 0)
        return -1;
    const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return (nowNs - launchedNs) / 1e6;
}

// Calls `then` once every visible window has been exposed (mapped and drawable), checking now and
// at every expose event. Call it from the event loop, once the program has shown its windows.
inline void whenWindowsExposed(std::function<void()> then)
{
    class Watcher : public QObject {
    public:
        explicit Watcher(std::function<void()> then)
            : m_then(std::move(then))
        {
        }
        void check()
        {
            if (m_done)
                return;
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (window->isVisible() && !window->isExposed())
                    return;
            }
            m_done = true;
            deleteLater();
            m_then();
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && watched->isWindowType())
                check();
            return false;
        }

    private:
        std::function<void()> m_then;
        bool m_done = false;
    };
    auto* watcher = new Watcher(std::move(then));
    qApp->installEventFilter(watcher);
    watcher->check();
}

inline bool libraryMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The start-up row: launch until the last window shown at start is on the screen, and the memory
// held two seconds later, once the start has settled. Then `next` runs.
inline void reportStart(std::function<void()> next)
{
    whenWindowsExposed([next = std::move(next)] {
        const double startMs = msSinceLaunch();
        QTimer::singleShot(2000, [startMs, next] {
            const Memory self = memoryOf(QStringLiteral("self"));
            std::printf("start_ms=%.1f rss_kb=%ld pss_kb=%ld engine_mapped=%d\n", startMs, self.rssKb, self.pssKb,
                        libraryMapped("libQt6WebEngineCore") ? 1 : 0);
            std::fflush(stdout);
            next();
        });
    });
}

}  // namespace probe
