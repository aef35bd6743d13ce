#include "tests/patterns/PatternRecorder.h"

#include "platform/Text.h"

#include <QtTest>

#include <algorithm>
#include <optional>
#include <set>

namespace {

RecordedPress pressAuto(int number, int width = 300, int height = 300)
{
    return RecordedPress(drawAutoPattern, number, width, height);
}

int putsPerPass(int number)
{
    static const int kPutsPerPass[] = {0, 4, 3, 3, 3, 2, 6, 2, 6, 5, 7};
    return kPutsPerPass[number];
}

}  // namespace

// The "Auto" button's ten patterns, drawn without a window into a recorder, with a seeded source.
class AutoPatternsTest : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void pointsSpreadOverTheWholeWindow_data();
    void pointsSpreadOverTheWholeWindow();
    void firstPoint_data();
    void firstPoint();
    void streaksRunTowardsTheCorner_data();
    void streaksRunTowardsTheCorner();
    void dimmedPatternsKeepTheBaseColour_data();
    void dimmedPatternsKeepTheBaseColour();
    void midColours_data();
    void midColours();
    void pressColours_data();
    void pressColours();
    void pattern3KeepsItsRandomPointsOffTheBackBuffer();
    void pattern3ScalingsOfZeroByZeroLandAtTheCorner();
    void patterns9And10OverwriteTheRandomPointAtOnce_data();
    void patterns9And10OverwriteTheRandomPointAtOnce();
};

void AutoPatternsTest::counts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("onWindow");
    QTest::addColumn<int>("onBackBuffer");
    QTest::addColumn<int>("draws");
    // Every press draws a starting point and three base components (5) before it looks at the number.
    QTest::newRow("0 draws nothing") << 0 << 0 << 0 << 5;
    QTest::newRow("-1 draws nothing") << -1 << 0 << 0 << 5;
    QTest::newRow("11 draws nothing") << 11 << 0 << 0 << 5;
    QTest::newRow("1") << 1 << 40000 << 40000 << 5 + 10000 * 5;
    QTest::newRow("2") << 2 << 30000 << 30000 << 5 + 10000 * 9;
    QTest::newRow("3") << 3 << 30000 << 20000 << 5 + 10000 * 9;
    QTest::newRow("4") << 4 << 30000 << 30000 << 5 + 10000 * 5;
    QTest::newRow("5") << 5 << 20000 << 20000 << 5 + 10000 * 5;
    QTest::newRow("6") << 6 << 60000 << 60000 << 5 + 10000 * 5;
    QTest::newRow("7") << 7 << 20000 << 20000 << 5 + 6 + 10000 * 2;
    QTest::newRow("8") << 8 << 60000 << 60000 << 5 + 3 + 10000 * 2;
    QTest::newRow("9") << 9 << 50000 << 50000 << 5 + 6 + 10000 * 2;
    QTest::newRow("10") << 10 << 70000 << 70000 << 5 + 6 + 10000 * 2;
}

void AutoPatternsTest::counts()
{
    QFETCH(int, number);
    QFETCH(int, onWindow);
    QFETCH(int, onBackBuffer);
    QFETCH(int, draws);
    const RecordedPress press = pressAuto(number);
    const auto windowOnly =
        std::count_if(press.puts().begin(), press.puts().end(), [](const Put& p) { return p.windowOnly; });
    QCOMPARE(int(press.puts().size()), onWindow);
    QCOMPARE(int(press.puts().size() - windowOnly), onBackBuffer);
    QCOMPARE(press.draws, draws);
}

// Random points and scalings read the window's width for x and its height for y: on a wide, low
// window every point stays inside and the points reach near its far edges.
void AutoPatternsTest::pointsSpreadOverTheWholeWindow_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= 10; ++number)
        QTest::addRow("%d", number) << number;
}

void AutoPatternsTest::pointsSpreadOverTheWholeWindow()
{
    QFETCH(int, number);
    const QRect bounds = extent(pressAuto(number, 400, 60).puts());
    QVERIFY(QRect(0, 0, 400, 60).contains(bounds));
    QVERIFY(bounds.right() >= 390);
    QVERIFY(bounds.bottom() >= 58);
}

// Patterns 4 to 10 begin from the press's starting point (its first two draws); patterns 1 to 3
// replace it by the random point of their first pass, drawn after the pass's dimmed colour.
void AutoPatternsTest::firstPoint_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("pointDraw");  // the index of the draw that gives the point's x
    QTest::addColumn<double>("shrink");  // the factor applied before the first put
    QTest::newRow("1") << 1 << 8 << 1.0;
    QTest::newRow("2") << 2 << 8 << 1.0;
    QTest::newRow("3") << 3 << 8 << 1.0;
    QTest::newRow("4") << 4 << 0 << 0.999;
    QTest::newRow("5") << 5 << 0 << 0.99;
    QTest::newRow("6") << 6 << 0 << 0.99;
    QTest::newRow("7") << 7 << 0 << 0.99;
    QTest::newRow("8") << 8 << 0 << 0.99;
    QTest::newRow("9") << 9 << 0 << 1.0;
    QTest::newRow("10") << 10 << 0 << 1.0;
}

void AutoPatternsTest::firstPoint()
{
    QFETCH(int, number);
    QFETCH(int, pointDraw);
    QFETCH(double, shrink);
    const std::vector<double> draws = firstDraws(10);
    const int x = platform::toInt32(platform::toInt32(draws[pointDraw] * 300) * shrink);
    const int y = platform::toInt32(platform::toInt32(draws[pointDraw + 1] * 300) * shrink);
    const Put first = pressAuto(number).puts().front();
    QCOMPARE(first.x, x);
    QCOMPARE(first.y, y);
}

// Between random points, patterns 4 to 10 move the point only up and to the left.
void AutoPatternsTest::streaksRunTowardsTheCorner_data()
{
    QTest::addColumn<int>("number");
    for (int number = 4; number <= 10; ++number)
        QTest::addRow("%d", number) << number;
}

void AutoPatternsTest::streaksRunTowardsTheCorner()
{
    QFETCH(int, number);
    const RecordedPress press = pressAuto(number);
    const int perPass = putsPerPass(number);
    const std::vector<Put>& all = press.puts();
    int moved = 0;
    for (size_t i = 1; i < all.size(); ++i) {
        if (i % perPass == size_t(perPass - 1))
            continue;  // the pass's random point
        QVERIFY(all[i].x <= all[i - 1].x && all[i].y <= all[i - 1].y);
        moved += all[i].x < all[i - 1].x || all[i].y < all[i - 1].y;
    }
    QVERIFY(moved > 0);
}

// Patterns 1 to 5: one base colour for the whole press, and per pass one dimmed colour that no
// component of lies above the base's.
void AutoPatternsTest::dimmedPatternsKeepTheBaseColour_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("basePut");  // the put in the base colour, within a pass
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4") << 4 << 0;
    QTest::newRow("5") << 5 << 0;
}

void AutoPatternsTest::dimmedPatternsKeepTheBaseColour()
{
    QFETCH(int, number);
    QFETCH(int, basePut);
    const std::vector<double> draws = firstDraws(5);
    const platform::Color base = platform::RGB(platform::toInt32(draws[2] * 256), platform::toInt32(draws[3] * 256),
                                               platform::toInt32(draws[4] * 256));
    const RecordedPress press = pressAuto(number);
    const int perPass = putsPerPass(number);
    std::set<std::uint32_t> dimmedColours;
    for (size_t pass = 0; pass < press.puts().size() / perPass; ++pass) {
        const Put* putsOfPass = &press.puts()[pass * perPass];
        QCOMPARE(putsOfPass[basePut].colour, base);
        std::optional<platform::Color> dimmed;
        for (int i = 0; i < perPass; ++i) {
            if (i == basePut)
                continue;
            const platform::Color c = putsOfPass[i].colour;
            QVERIFY(c.red() <= base.red() && c.green() <= base.green() && c.blue() <= base.blue());
            if (dimmed)
                QCOMPARE(c, *dimmed);
            dimmed = c;
        }
        dimmedColours.insert(dimmed->rgb);
    }
    QVERIFY(dimmedColours.size() > 1000);  // drawn afresh every pass
}

// Pattern 6 draws a mid colour every pass, pattern 8 one for the whole press: components from 88
// to 177.
void AutoPatternsTest::midColours_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("perPass");
    QTest::newRow("6") << 6 << true;
    QTest::newRow("8") << 8 << false;
}

void AutoPatternsTest::midColours()
{
    QFETCH(int, number);
    QFETCH(bool, perPass);
    const RecordedPress press = pressAuto(number);
    std::set<std::uint32_t> seen;
    for (size_t i = 0; i < press.puts().size(); ++i) {
        const platform::Color c = press.puts()[i].colour;
        for (int component : {c.red(), c.green(), c.blue()})
            QVERIFY(component >= 88 && component <= 177);
        if (i % 6 != 0)
            QCOMPARE(c, press.puts()[i - 1].colour);  // one colour within a pass
        seen.insert(c.rgb);
    }
    QCOMPARE(seen.size() > 1000, perPass);
    QCOMPARE(seen.size() == 1, !perPass);
}

// Patterns 7, 9 and 10 draw a light colour, then a random colour, once for the press (the draws
// after the starting point and the base colour, red before green before blue); pattern 8 a mid colour.
void AutoPatternsTest::pressColours_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("atRandomPoints");
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("7") << 7 << "light" << "random";
    QTest::newRow("8") << 8 << "mid" << "mid";
    QTest::newRow("9") << 9 << "light" << "random";
    QTest::newRow("10") << 10 << "random" << "light";
}

void AutoPatternsTest::pressColours()
{
    QFETCH(int, number);
    QFETCH(QString, atRandomPoints);
    QFETCH(QString, elsewhere);
    const std::vector<double> draws = firstDraws(11);
    const auto colour = [&](size_t first, double scale, double offset) {
        return platform::RGB(platform::toInt32(draws[first] * scale + offset),
                             platform::toInt32(draws[first + 1] * scale + offset),
                             platform::toInt32(draws[first + 2] * scale + offset));
    };
    const QHash<QString, platform::Color> colours{
        {QStringLiteral("light"), colour(5, 128, 128)},
        {QStringLiteral("random"), colour(8, 255, 0)},
        {QStringLiteral("mid"), colour(5, 90, 88)},
    };
    const RecordedPress press = pressAuto(number);
    const int perPass = putsPerPass(number);
    for (size_t i = 0; i < press.puts().size(); ++i) {
        const bool randomPoint = i % perPass == size_t(perPass - 1);
        QCOMPARE(press.puts()[i].colour, colours[randomPoint ? atRandomPoints : elsewhere]);
    }
}

// Pattern 3 puts each pass's random point on the window alone, then two scaled points on both.
void AutoPatternsTest::pattern3KeepsItsRandomPointsOffTheBackBuffer()
{
    const RecordedPress press = pressAuto(3);
    for (size_t i = 0; i < press.puts().size(); ++i)
        QCOMPARE(press.puts()[i].windowOnly, i % 3 == 0);
    // What the back buffer lacks, the window shows.
    int differing = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x)
            differing += press.target.window.pixel(x, y) != press.target.backBuffer.pixel(x, y);
    }
    QVERIFY(differing > 0);
}

// The scalings divide by x + y. On a window two pixels high half the random points lie on the top
// row, where the cross scaling makes x 0 and then divides 0 by 0, and the straight scaling divides 0
// by 0 twice: both scaled points land at (0, 0), and the press goes on.
void AutoPatternsTest::pattern3ScalingsOfZeroByZeroLandAtTheCorner()
{
    const RecordedPress press = pressAuto(3, 300, 2);
    const std::vector<Put>& all = press.puts();
    QCOMPARE(int(all.size()), 30000);
    int onTopRow = 0;
    for (size_t pass = 0; pass < all.size(); pass += 3) {
        if (all[pass].y != 0)
            continue;
        ++onTopRow;
        QCOMPARE(QPoint(all[pass + 1].x, all[pass + 1].y), QPoint(0, 0));
        QCOMPARE(QPoint(all[pass + 2].x, all[pass + 2].y), QPoint(0, 0));
    }
    QVERIFY(onTopRow > 4000);
}

// Patterns 9 and 10 start every pass with a put at the previous pass's random point, so the
// random point's colour survives at one pixel only: the random point of the last pass.
void AutoPatternsTest::patterns9And10OverwriteTheRandomPointAtOnce_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("9") << 9;
    QTest::newRow("10") << 10;
}

void AutoPatternsTest::patterns9And10OverwriteTheRandomPointAtOnce()
{
    QFETCH(int, number);
    const RecordedPress press = pressAuto(number);
    const int perPass = putsPerPass(number);
    const std::vector<Put>& all = press.puts();
    for (size_t i = perPass; i < all.size(); i += perPass) {
        QCOMPARE(all[i].x, all[i - 1].x);
        QCOMPARE(all[i].y, all[i - 1].y);
    }
    const Put& last = all.back();
    QCOMPARE(countPixels(press.target.backBuffer, last.colour), 1);
    QCOMPARE(press.target.backBuffer.pixel(last.x, last.y) & 0xffffff, last.colour.rgb);
}

QTEST_MAIN(AutoPatternsTest)
#include "tst_autopatterns.moc"
