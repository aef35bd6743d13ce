#pragma once

// The longest the event loop has gone without turning since the recorder was made: a window that
// does not get its turn can neither paint nor answer. A timer ticking every two milliseconds keeps
// the longest gap between its ticks. The tests of large documents hold the program to it, and the
// document benchmark reports it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class LoopGaps {
public:
    LoopGaps()
    {
        m_ticks.setInterval(2);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_ticks.start();
        m_clock.start();
    }

    double longestMilliseconds()
    {
        tick();
        return static_cast<double>(m_longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
