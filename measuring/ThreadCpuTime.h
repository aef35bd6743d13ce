#pragma once

// The CPU time of the calling thread: the work the program did, which a busy machine hardly
// changes, where the wall clock also holds whatever time the scheduler gave other processes. The
// tests bound the cost of work that must stay cheap by this clock, so that they fail on work that
// grew, not on a busy machine.

#include <QtGlobal>

#include <ctime>

// The time of a CPU-time clock: this thread's, or another's (pthread_getcpuclockid).
inline qint64 cpuNanosecondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline double cpuMillisecondsOf(clockid_t clock)
{
    return static_cast<double>(cpuNanosecondsOf(clock)) / 1e6;
}

inline qint64 threadCpuNanoseconds()
{
    return cpuNanosecondsOf(CLOCK_THREAD_CPUTIME_ID);
}

inline double threadCpuMilliseconds()
{
    return cpuMillisecondsOf(CLOCK_THREAD_CPUTIME_ID);
}

// The CPU time the thread that made it has spent since.
class ThreadCpuTimer {
public:
    double elapsedMilliseconds() const { return threadCpuMilliseconds() - m_start; }

private:
    double m_start = threadCpuMilliseconds();
};
