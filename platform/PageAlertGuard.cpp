#include "platform/PageAlertGuard.h"

#include <algorithm>

namespace platform {

qint64 AlertBoxClock::at(qint64 now) const
{
    return (m_openBoxes > 0 ? m_openedAt : now) - m_heldMs;
}

void AlertBoxClock::boxOpened(qint64 now)
{
    if (m_openBoxes++ == 0)
        m_openedAt = now;
}

void AlertBoxClock::boxClosed(qint64 now)
{
    if (m_openBoxes == 0)
        return;
    if (--m_openBoxes == 0)
        m_heldMs += now - m_openedAt;
}

bool PageAlertGuard::mayShow(const QString& origin, qint64 now)
{
    forgetQuietSites(now);
    if (Site* site = find(origin)) {
        // Still asking: the quiet time starts again, and the page goes on as if the user had answered.
        if (!site->showing)
            site->quietUntil = now + kQuietMs;
        return false;
    }
    if (m_sites.size() >= size_t(kMaxSites))
        return false;
    m_sites.push_back({origin, true, 0});
    return true;
}

void PageAlertGuard::boxClosed(const QString& origin, qint64 now)
{
    // Counted from when the box closes: the user's reading time is not the site's quiet time.
    if (Site* site = find(origin)) {
        site->showing = false;
        site->quietUntil = now + kQuietMs;
    }
}

PageAlertGuard::Site* PageAlertGuard::find(const QString& origin)
{
    const auto it = std::find_if(m_sites.begin(), m_sites.end(), [&](const Site& s) { return s.origin == origin; });
    return it == m_sites.end() ? nullptr : &*it;
}

void PageAlertGuard::forgetQuietSites(qint64 now)
{
    std::erase_if(m_sites, [now](const Site& s) { return !s.showing && s.quietUntil <= now; });
}

}  // namespace platform
