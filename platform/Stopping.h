#pragma once

#include <QtGlobal>

#include <functional>
#include <iterator>
#include <stop_token>
#include <utility>

namespace platform {

// Long work that may be given up looks for a stop once about every this many bytes or characters of
// it. The slowest steps of a reading take well under a millisecond of their thread's time for so
// much, so that a stop is seen at once even on a busy machine, and the looks cost nothing beside the
// work.
inline constexpr qsizetype kStopLookInterval = 32 * 1024;

// What work that was given up throws from where it looked, so that all it made goes with the
// unwinding. Not a std::exception: it is no failure, and nothing is to report it.
struct Stopped {};

// What long work looks at: throws Stopped once the work is to be given up. An empty check never
// stops.
class StopCheck {
public:
    StopCheck() = default;
    explicit StopCheck(std::function<void()> look)
        : m_look(std::move(look))
    {
    }

    // Stops once a stop is requested of either token (an empty one never asks).
    static StopCheck of(std::stop_token first, std::stop_token second = {});

    void operator()() const
    {
        if (m_look)
            m_look();
    }

private:
    std::function<void()> m_look;
};

// A stretch of work, [from, to).
struct Piece {
    qsizetype from = 0;
    qsizetype to = 0;

    qsizetype size() const { return to - from; }
};

class Pieces;

// The one owner of a task's looks for a stop, as QPromise owns a task's cancellation: every step of
// the task tells it the work it did, in bytes or characters, and it looks at its StopCheck once the
// work told since its last look reaches kStopLookInterval, whichever steps did it. A step that goes
// through a text or bytes takes them in the pieces it gives, which it is told of as each is done; a
// step that goes line by line tells it of each line, and of the pieces of a line that can be long.
class PacedStopCheck {
public:
    PacedStopCheck() = default;  // never stops
    explicit PacedStopCheck(StopCheck stop)
        : m_stop(std::move(stop))
    {
    }
    PacedStopCheck(const PacedStopCheck&) = delete;
    PacedStopCheck& operator=(const PacedStopCheck&) = delete;

    // Inline, for it is told of every line of a document.
    void worked(qsizetype amount) { if ((m_since += amount) >= kStopLookInterval) look(); }

    // The work from `from` to `size` in pieces of kStopLookInterval, each told as done once the loop
    // over them moves on, with a look that is due taken before the first:
    // for (platform::Piece& piece : paced.pieces(text.size())) ... A loop may end a piece elsewhere
    // (where a character starts) by moving its `to` forward; the next starts there.
    Pieces pieces(qsizetype size, qsizetype from = 0);

private:
    void look();

    StopCheck m_stop;
    // Due at once, so that the task's first work looks first: a task given up before it started
    // does none of it.
    qsizetype m_since = kStopLookInterval;
};

class Pieces {
public:
    class Iterator {
    public:
        Iterator(PacedStopCheck& paced, qsizetype from, qsizetype size);

        Piece& operator*() { return m_piece; }
        Iterator& operator++();
        bool operator!=(std::default_sentinel_t) const { return m_piece.from < m_size; }

    private:
        PacedStopCheck& m_paced;
        Piece m_piece;
        qsizetype m_size;
    };

    Pieces(PacedStopCheck& paced, qsizetype from, qsizetype size)
        : m_paced(paced)
        , m_from(from)
        , m_size(size)
    {
    }

    Iterator begin() const { return Iterator(m_paced, m_from, m_size); }
    std::default_sentinel_t end() const { return {}; }

private:
    PacedStopCheck& m_paced;
    qsizetype m_from;
    qsizetype m_size;
};

// Whether the two texts (or byte arrays) are the same, compared a piece at a time: either can be a
// whole document.
template <typename View>
bool sameInPieces(View one, View other, PacedStopCheck& paced)
{
    if (one.size() != other.size())
        return false;
    for (const Piece& piece : paced.pieces(one.size())) {
        if (one.sliced(piece.from, piece.size()) != other.sliced(piece.from, piece.size()))
            return false;
    }
    return true;
}

}  // namespace platform
