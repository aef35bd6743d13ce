#include "platform/PageAlertGuard.h"

#include <QtTest>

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

}  // namespace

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

QTEST_MAIN(PageAlertGuardTest)
#include "tst_pagealertguard.moc"
