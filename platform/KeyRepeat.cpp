#include "platform/KeyRepeat.h"

#include <QKeyEvent>

namespace platform {

void KeyRepeat::released(const QKeyEvent& release)
{
    m_key = release.key();
    m_timestamp = release.timestamp();
}

bool KeyRepeat::isRepeat(const QKeyEvent& press) const
{
    if (press.isAutoRepeat())
        return true;
    // Events the program makes itself carry no time (0); two of them tell nothing about each other.
    return m_timestamp != 0 && press.timestamp() == m_timestamp && press.key() == m_key;
}

}  // namespace platform
