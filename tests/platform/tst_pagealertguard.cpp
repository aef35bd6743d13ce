#include "platform/PageAlertGuard.h"

#include <QtTest>

#include <deque>
#include <limits>

using platform::AlertBoxClock;
using platform::PageAlertGuard;

namespace {

constexpr qint64 kQuiet = PageAlertGuard::kQuietMs;

// A page's scripts alerting `count` times, taking turns between the sites in order, one alert every
// `stepMs`; every box shown is answered at once. Returns the origins of the boxes shown.
QStringList alertInTurns(PageAlertGuard& guard, const QStringList& sites, int count, qint64 stepMs = 50)
{
    QStringList shown;
    for (int i = 0; i < count; ++i) {
        const QString& site = sites[i % sites.size()];
        const qint64 now = i * stepMs;
        if (guard.mayShow(site, now)) {
            shown << site;
            guard.boxClosed(site, now);
        }
    }
    return shown;
}

QStringList sitesNamed(int count)
{
    QStringList sites;
    for (int i = 0; i < count; ++i)
        sites << QStringLiteral("http://site%1.test").arg(i);
    return sites;
}

// A site's script in one view, alerting again 100 ms after each alert returns while the wall time is
// within one of its spans [from, until).
struct AlertingSite {
    int view = 0;
    QString origin;
    QList<std::pair<qint64, qint64>> spans;

    bool alertsAt(qint64 t) const
    {
        return std::any_of(spans.begin(), spans.end(), [t](const auto& s) { return s.first <= t && t < s.second; });
    }
};

constexpr qint64 kAlways = std::numeric_limits<qint64>::max();

AlertingSite alertingWithoutPause(int view, const QString& origin)
{
    return {view, origin, {{0, kAlways}}};
}

// The engine as it behaves: an open box holds the alerts of every view, which it hands over in the
// order they were made once the box is answered, `answerMs` after it opened. Each view has its guard,
// all share one clock, as the program's views do. Returns how many boxes each site got in `runMs`.
QList<int> boxesShown(const QList<AlertingSite>& sites, qint64 answerMs, qint64 runMs = 180000)
{
    constexpr qint64 kTick = 100;
    AlertBoxClock clock;
    std::vector<PageAlertGuard> views(4);
    QList<int> boxes(sites.size(), 0);
    QList<qint64> nextAlert(sites.size(), 0);
    QList<bool> waiting(sites.size(), false);
    std::deque<int> held;  // alerts made while a box was open, oldest first
    int open = -1;  // the site whose box is open
    qint64 answeredAt = 0;
    for (qint64 t = 0; t < runMs; t += kTick) {
        if (open >= 0 && t >= answeredAt) {
            clock.boxClosed(answeredAt);
            views[sites[open].view].boxClosed(sites[open].origin, clock.at(answeredAt));
            nextAlert[open] = answeredAt + kTick;
            open = -1;
        }
        for (int i = 0; i < sites.size(); ++i) {
            if (i != open && !waiting[i] && nextAlert[i] <= t && sites[i].alertsAt(t)) {
                waiting[i] = true;
                held.push_back(i);
            }
        }
        while (open < 0 && !held.empty()) {
            const int i = held.front();
            held.pop_front();
            waiting[i] = false;
            if (views[sites[i].view].mayShow(sites[i].origin, clock.at(t))) {
                ++boxes[i];
                open = i;
                answeredAt = t + answerMs;
                clock.boxOpened(t);
            } else {
                nextAlert[i] = t + kTick;
            }
        }
    }
    return boxes;
}

}  // namespace

Q_DECLARE_METATYPE(QList<AlertingSite>)

// Which of a page view's script alerts get a message box: one per site until that site has left
// them alone for the quiet time.
class PageAlertGuardTest : public QObject {
    Q_OBJECT
private slots:
    void eachSiteGetsOneBoxWhileItKeepsAlerting_data();
    void eachSiteGetsOneBoxWhileItKeepsAlerting();
    void eachSiteHasAQuietTimeOfItsOwn();
    void anOpenBoxHoldsItsSite();
    void beyondTheBoundFurtherSitesWaitForAPlace();
    void slowAnswersGiveNoFurtherBoxes_data();
    void slowAnswersGiveNoFurtherBoxes();
};

void PageAlertGuardTest::eachSiteGetsOneBoxWhileItKeepsAlerting_data()
{
    QTest::addColumn<QStringList>("sites");
    QTest::newRow("one site") << sitesNamed(1);
    QTest::newRow("a page and a frame of another site taking turns") << sitesNamed(2);
    QTest::newRow("a page and five frames taking turns") << sitesNamed(6);
    QTest::newRow("as many sites as are kept") << sitesNamed(PageAlertGuard::kMaxSites);
}

void PageAlertGuardTest::eachSiteGetsOneBoxWhileItKeepsAlerting()
{
    QFETCH(QStringList, sites);
    PageAlertGuard guard;
    // 100 alerts over 5 seconds in all.
    QCOMPARE(alertInTurns(guard, sites, 100), sites);
}

void PageAlertGuardTest::eachSiteHasAQuietTimeOfItsOwn()
{
    const QString page = QStringLiteral("http://page.test");
    const QString frame = QStringLiteral("http://frame.test");
    PageAlertGuard guard;
    QVERIFY(guard.mayShow(page, 0));
    guard.boxClosed(page, 2000);  // the quiet time counts from the answer
    QVERIFY(!guard.mayShow(page, 11999));  // too soon: the quiet time starts again
    QVERIFY(guard.mayShow(frame, 12000));  // another site's alert neither waits nor restarts it
    guard.boxClosed(frame, 12000);
    QVERIFY(!guard.mayShow(frame, 12000 + kQuiet - 1));
    QVERIFY(guard.mayShow(page, 11999 + kQuiet));
    guard.boxClosed(page, 11999 + kQuiet);
    QVERIFY(!guard.mayShow(frame, 12000 + 2 * kQuiet - 2));
}

void PageAlertGuardTest::anOpenBoxHoldsItsSite()
{
    const QString site = QStringLiteral("http://page.test");
    PageAlertGuard guard;
    QVERIFY(guard.mayShow(site, 0));
    // A frame of the same site alerts while the user still reads the first box, however long.
    QVERIFY(!guard.mayShow(site, 5 * kQuiet));
    guard.boxClosed(site, 6 * kQuiet);
    QVERIFY(!guard.mayShow(site, 7 * kQuiet - 1));
    QVERIFY(!guard.mayShow(site, 8 * kQuiet - 2));
    QVERIFY(guard.mayShow(site, 9 * kQuiet));
}

void PageAlertGuardTest::beyondTheBoundFurtherSitesWaitForAPlace()
{
    // Cycling through more sites than are kept gets no box beyond the bound while they keep on.
    const QStringList sites = sitesNamed(PageAlertGuard::kMaxSites + 12);
    const int rounds = 50;
    PageAlertGuard guard;
    const QStringList shown = alertInTurns(guard, sites, rounds * int(sites.size()), 50);
    QCOMPARE(shown, sites.first(PageAlertGuard::kMaxSites));

    // Once the first kept site has been quiet since its last alert, its place goes to the next site
    // that alerts.
    const qint64 lastRoundStart = (rounds - 1) * sites.size() * 50;
    QVERIFY(!guard.mayShow(sites.last(), lastRoundStart + kQuiet - 1));
    QVERIFY(guard.mayShow(sites.last(), lastRoundStart + kQuiet));
}

void PageAlertGuardTest::slowAnswersGiveNoFurtherBoxes_data()
{
    QTest::addColumn<QList<AlertingSite>>("sites");
    QTest::addColumn<qint64>("answerMs");
    QTest::addColumn<QList<int>>("boxes");

    const QStringList origins = sitesNamed(PageAlertGuard::kMaxSites);
    QList<AlertingSite> kept;
    for (const QString& origin : origins)
        kept << alertingWithoutPause(0, origin);
    const QList<AlertingSite> three = kept.first(3);
    QTest::newRow("a page and two frames, each box answered after 6 s") << three << qint64(6000) << QList<int>{1, 1, 1};
    QTest::newRow("the same, answered after 25 s") << three << qint64(25000) << QList<int>{1, 1, 1};
    QTest::newRow("as many sites as are kept, answered after 11 s")
        << kept << qint64(11000) << QList<int>(PageAlertGuard::kMaxSites, 1);
    // A box in one view holds the other view's alerts too.
    QTest::newRow("two views, each a page with a frame of the other's site, answered after 4.5 s")
        << QList<AlertingSite>{alertingWithoutPause(0, origins[0]), alertingWithoutPause(0, origins[1]),
                               alertingWithoutPause(1, origins[1]), alertingWithoutPause(1, origins[0])}
        << qint64(4500) << QList<int>{1, 1, 1, 1};

    // Site 0 alerts once and falls quiet while site 1 keeps on; the boxes, answered after 6 s each,
    // are open until 12 s, so site 0's quiet time is over 10 s later, at 22 s.
    QTest::newRow("a site back after ten seconds without a box open gets one again")
        << QList<AlertingSite>{{0, origins[0], {{0, 100}, {22000, kAlways}}}, alertingWithoutPause(0, origins[1])}
        << qint64(6000) << QList<int>{2, 1};
    QTest::newRow("a site back sooner waits again, however long the boxes were open")
        << QList<AlertingSite>{{0, origins[0], {{0, 100}, {21900, kAlways}}}, alertingWithoutPause(0, origins[1])}
        << qint64(6000) << QList<int>{1, 1};
}

void PageAlertGuardTest::slowAnswersGiveNoFurtherBoxes()
{
    QFETCH(QList<AlertingSite>, sites);
    QFETCH(qint64, answerMs);
    QFETCH(QList<int>, boxes);
    QCOMPARE(boxesShown(sites, answerMs), boxes);
}

QTEST_MAIN(PageAlertGuardTest)
#include "tst_pagealertguard.moc"
