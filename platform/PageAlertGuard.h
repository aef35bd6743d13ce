#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace platform {

// The time in which pages could have alerted: a monotonic clock that stands still while an alert box
// is open anywhere in the program. An open box holds every page's alerts, in every view (the engine
// hands a page's next alert over only once the box is answered), so a site that kept on alerting all
// the while looks quiet then: that time cannot count toward its quiet time. Times are milliseconds.
class AlertBoxClock {
public:
    // The clock's reading at the monotonic time `now`.
    qint64 at(qint64 now) const;
    // Boxes may stand on one another; the clock runs again once the last is answered.
    void boxOpened(qint64 now);
    void boxClosed(qint64 now);

private:
    int m_openBoxes = 0;
    qint64 m_openedAt = 0;
    qint64 m_heldMs = 0;
};

// Decides which of one page view's script alerts get a message box. An alert holds its page until
// it is answered, so a page that alerts in a loop would hold the program in one box after another.
// Each site gets one box; its further alerts are dropped until it has left them alone for the quiet
// time, counted from when its box closed and again from each alert dropped. Sites are told apart by
// their origin, so a frame from another site is a site of its own and cannot take turns with its
// page to get past the rule. Times are readings of the views' shared AlertBoxClock.
class PageAlertGuard {
public:
    static constexpr qint64 kQuietMs = 10000;
    // How many sites are kept in mind at once. A site is forgotten once its quiet time is over, when
    // it may alert again anyway; forgetting one still within it would give a page that cycles
    // through more sites than are kept a box for every alert again. So while every place holds such
    // a site, alerts from further sites are dropped: a page of many sites gets this many boxes at
    // most before it must go quiet. Few pages have more than a couple of sites that alert at all.
    static constexpr int kMaxSites = 8;

    // Whether an alert from the origin gets a box now. When it does, the origin counts as showing
    // one (its further alerts are dropped) until boxClosed.
    bool mayShow(const QString& origin, qint64 now);
    // The origin's box has been answered: its quiet time starts.
    void boxClosed(const QString& origin, qint64 now);

private:
    struct Site {
        QString origin;
        bool showing = false;
        qint64 quietUntil = 0;
    };

    Site* find(const QString& origin);
    void forgetQuietSites(qint64 now);

    std::vector<Site> m_sites;
};

}  // namespace platform
