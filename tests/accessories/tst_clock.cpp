#include "accessories/Clock1.h"
#include "accessories/ClockFace.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "platform/System.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWindow.h"

#include <QtTest>

using platform::RGB;

// The clock: its hands at known times, its face as drawn in the window, its date line, and the
// date on the editor's message line while the cat is shown.
class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void handsEndAtTheirTips_data();
    void handsEndAtTheirTips();
    void faceShowsTheHands_data();
    void faceShowsTheHands();
    void dateLineStandsOnItsBaseline();
    void mouseEnterWritesTheDateWhileTheCatIsShown();
    void closeBoxClearsThePresenceFlag();
};

namespace {

const platform::Color kOrange = RGB(255, 128, 64);

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 5, 6), QTime(hour, minute));
}

bool orangeNear(const QImage& image, QPoint p)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (pixelAt(image, p.x() + dx, p.y() + dy) == kOrange)
                return true;
        }
    }
    return false;
}

bool rowHasInk(const QImage& image, int y, int fromX, int toX)
{
    const QRect row(fromX, y, toX - fromX + 1, 1);
    return !inkBounds(image, row, [](platform::Color c) { return c != RGB(0, 0, 0); }).isEmpty();
}

}  // namespace

void ClockTest::handsEndAtTheirTips_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QPoint>("minuteTip");
    QTest::addColumn<QPoint>("hourTip");
    QTest::newRow("00:00") << 0 << 0 << QPoint(80, 15) << QPoint(80, 25);
    QTest::newRow("03:00") << 3 << 0 << QPoint(80, 15) << QPoint(110, 55);
    QTest::newRow("09:00") << 9 << 0 << QPoint(80, 15) << QPoint(50, 55);
    QTest::newRow("00:45") << 0 << 45 << QPoint(40, 55) << QPoint(91, 27);
    // Tips that fall between pixels are truncated, as every real-to-integer conversion here is.
    QTest::newRow("00:15") << 0 << 15 << QPoint(120, 55) << QPoint(83, 25);
    // The hour is not reduced to 12, and the rounded constants leave 15:00 a pixel from 03:00.
    QTest::newRow("15:00") << 15 << 0 << QPoint(80, 15) << QPoint(109, 54);
}

void ClockTest::handsEndAtTheirTips()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QPoint, minuteTip);
    QFETCH(QPoint, hourTip);
    QCOMPARE(ClockFace::minuteHandTip(minute), minuteTip);
    QCOMPARE(ClockFace::hourHandTip(hour, minute), hourTip);
}

void ClockTest::faceShowsTheHands_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QList<QPoint>>("inked");
    QTest::addColumn<QList<QPoint>>("bare");
    // Points halfway along each hand are orange; where no hand points, the face stays black.
    QTest::newRow("03:00") << 3 << 0 << QList<QPoint>{{95, 55}, {80, 35}} << QList<QPoint>{{65, 55}, {100, 35}};
    QTest::newRow("09:00") << 9 << 0 << QList<QPoint>{{65, 55}, {80, 35}} << QList<QPoint>{{95, 55}, {100, 35}};
    QTest::newRow("00:45") << 0 << 45 << QList<QPoint>{{60, 55}, {85, 40}} << QList<QPoint>{{95, 55}, {80, 35}};
}

void ClockTest::faceShowsTheHands()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QList<QPoint>, inked);
    QFETCH(QList<QPoint>, bare);
    platform::setNowForTesting(at(hour, minute));
    AppFixture fixture(AppFixture::Start::WithOpenEvent);

    const QImage face = grabClient(Clock1::instance());
    for (const QPoint p : inked)
        QVERIFY2(orangeNear(face, p), qPrintable(QStringLiteral("no hand near %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint p : bare)
        QVERIFY2(!orangeNear(face, p), qPrintable(QStringLiteral("ink near %1,%2").arg(p.x()).arg(p.y())));
    QCOMPARE(pixelAt(face, 32, 54), kOrange);  // the dial's left edge
    QCOMPARE(pixelAt(face, 2, 2), RGB(0, 0, 0));
}

void ClockTest::dateLineStandsOnItsBaseline()
{
    platform::setNowForTesting(at(3, 0));
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QImage face = grabClient(Clock1::instance());

    // Between the dial and the date line (the "6" ends on row 100) nothing is drawn; the date's
    // letters stand on row 135, the line the clock gives, and nothing is drawn below its descent.
    for (int y = 106; y <= 120; ++y)
        QVERIFY2(!rowHasInk(face, y, 30, 166), qPrintable(QString::number(y)));
    int inkedRows = 0;
    for (int y = 124; y <= 134; ++y)
        inkedRows += rowHasInk(face, y, 35, 166) ? 1 : 0;
    QVERIFY(inkedRows >= 6);
    for (int y = 139; y < face.height(); ++y)
        QVERIFY2(!rowHasInk(face, y, 0, 166), qPrintable(QString::number(y)));
}

void ClockTest::mouseEnterWritesTheDateWhileTheCatIsShown()
{
    platform::setNowForTesting(at(3, 0));
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QString dateLine = ClockFace::dateTimeText(platform::Now());
    QVERIFY(dateLine.contains(QStringLiteral("  ")));

    catWindow::instance().Close();
    TextWindow::instance().MessageField->setText(QStringLiteral("unchanged"));
    Clock1::instance().Event_MouseEnter();
    QCOMPARE(TextWindow::instance().MessageField->Text(), QStringLiteral("unchanged"));

    catWindow::instance();
    Clock1::instance().Event_MouseEnter();
    QCOMPARE(TextWindow::instance().MessageField->Text(), dateLine);

    // With the default editor window closed, the text goes to a new one. Closing the editor closes
    // the cat too, and a new cat would greet on a new editor window: the flag alone stands for it.
    TextWindow::instance().Close();
    AppFixture::flushDeletes();
    QVERIFY(!TextWindow::existing());
    fixture.app().CatWin = true;
    Clock1::instance().Event_MouseEnter();
    QVERIFY(TextWindow::existing());
    QCOMPARE(TextWindow::instance().MessageField->Text(), dateLine);
}

void ClockTest::closeBoxClearsThePresenceFlag()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    QVERIFY(fixture.app().ClkWin);
    Clock1::instance().frameWidget()->close();
    QVERIFY(!fixture.app().ClkWin);
    QVERIFY(!Clock1::existing());

    // The next use of the accessor makes a new clock at the clock's own place.
    QCOMPARE(Clock1::instance().Left(), 565);
    QCOMPARE(Clock1::instance().Top(), 40);
    QVERIFY(fixture.app().ClkWin);
}

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
