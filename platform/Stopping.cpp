/*
 * Builds stop checks from stop tokens and paces them. The paced check adds up the work it is told
 * of and looks once an interval's worth has piled up, while Pieces cuts a range into
 * interval-sized pieces.
 */
#include "platform/Stopping.h"

#include <algorithm>

namespace platform {

StopCheck StopCheck::of(std::stop_token first, std::stop_token second)
{
    return StopCheck([first = std::move(first), second = std::move(second)] {
        if (first.stop_requested() || second.stop_requested())
            throw Stopped();
    });
}

void PacedStopCheck::look()
{
    m_since = 0;
    m_stop();
}

Pieces PacedStopCheck::pieces(qsizetype size, qsizetype from)
{
    return Pieces(*this, from, size);
}

Pieces::Iterator::Iterator(PacedStopCheck& paced, qsizetype from, qsizetype size)
    : m_paced(paced)
    , m_piece{from, std::min(size, from + kStopLookInterval)}
    , m_size(size)
{
    // Reports no work, yet still looks if a look is due, as it is for a fresh check.
    m_paced.worked(0);
}

Pieces::Iterator& Pieces::Iterator::operator++()
{
    m_paced.worked(m_piece.size());
    // The next piece starts where this one ended, even if the loop moved its `to`; for example,
    // size 70000 gives 0..32768, 32768..65536 and 65536..70000.
    m_piece = {m_piece.to, std::min(m_size, m_piece.to + kStopLookInterval)};
    return *this;
}

}  // namespace platform
