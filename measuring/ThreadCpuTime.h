#pragma once

// The CPU time of the calling thread: the work the program did, which a busy machine hardly
// changes, where the wall clock also holds whatever time the scheduler gave other processes. The
// tests bound the cost of work that must stay cheap by this clock, so that they fail on work that
// grew, not on a busy machine.

#include <QtGlobal>

#include <ctime>

inline qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline double threadCpuMilliseconds()
{
    return static_cast<double>(threadCpuNanoseconds()) / 1e6;
}

// The CPU time the thread that made it has spent since.
class ThreadCpuTimer {
public:
    double elapsedMilliseconds() const { return threadCpuMilliseconds() - m_start; }

private:
    double m_start = threadCpuMilliseconds();
};
