#pragma once

#include <QtGlobal>

#include <functional>
#include <stop_token>
#include <utility>

namespace platform {

// Long work that may be given up looks at its StopCheck between pieces of about this many bytes or
// characters: each piece takes a few milliseconds of its thread's time, so that a stop is seen
// within a tenth of a second or so even on a busy machine, and the looks cost nothing beside the
// work.
inline constexpr qsizetype kStopLookInterval = 128 * 1024;

// What work that was given up throws from where it looked, so that all it made goes with the
// unwinding. Not a std::exception: it is no failure, and nothing is to report it.
struct Stopped {};

// What long work looks at between its pieces: throws Stopped once the work is to be given up. An
// empty check never stops.
class StopCheck {
public:
    StopCheck() = default;
    explicit StopCheck(std::function<void()> look)
        : m_look(std::move(look))
    {
    }

    // Stops once a stop is requested of either token (an empty one never asks).
    static StopCheck of(std::stop_token first, std::stop_token second = {})
    {
        return StopCheck([first = std::move(first), second = std::move(second)] {
            if (first.stop_requested() || second.stop_requested())
                throw Stopped();
        });
    }

    void operator()() const
    {
        if (m_look)
            m_look();
    }

private:
    std::function<void()> m_look;
};

// Looks at a StopCheck once about every kStopLookInterval of the work told to it, for loops whose
// steps (lines, say) are each small and of any size.
class PacedStopCheck {
public:
    explicit PacedStopCheck(const StopCheck& stop)
        : m_stop(stop)
    {
    }

    void worked(qsizetype amount)
    {
        m_since += amount;
        if (m_since >= kStopLookInterval) {
            m_since = 0;
            m_stop();
        }
    }

private:
    const StopCheck& m_stop;
    qsizetype m_since = 0;
};

}  // namespace platform
