#pragma once

// How long the event loop has gone without turning since the recorder was made: a window that does
// not get its turn can neither paint nor answer. A timer ticking every two milliseconds keeps the
// longest gap between its ticks, in two clocks:
// - the wall clock: what a user waits, the document benchmark's figure. On a busy machine it holds
//   whatever time the scheduler gave other processes, so it measures the machine as much as the
//   program;
// - the CPU time of the thread that made the recorder (the GUI thread): the work the program did
//   between two turns, which the scheduler hardly changes. The tests of large documents hold the
//   program to this one, so that they fail on a turn that works for long, not on a busy machine.

#include "measuring/ThreadCpuTime.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class LoopGaps {
public:
    LoopGaps()
        : m_lastCpu(threadCpuNanoseconds())
    {
        m_ticks.setInterval(2);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_ticks.start();
        m_clock.start();
    }

    // The longest gap by the wall clock.
    double longestMilliseconds()
    {
        tick();
        return static_cast<double>(m_longest) / 1e6;
    }

    // The most CPU time the thread spent between two turns.
    double longestCpuMilliseconds()
    {
        tick();
        return static_cast<double>(m_longestCpu) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        const qint64 cpu = threadCpuNanoseconds();
        m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpu;
    qint64 m_longestCpu = 0;
};
