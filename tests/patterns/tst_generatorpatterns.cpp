#include "tests/patterns/PatternRecorder.h"

#include "platform/Text.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using platform::Color;
using platform::RGB;
using platform::toInt32;

RecordedPress pressGenerator(int number, int width = 300, int height = 300)
{
    return RecordedPress(drawGeneratorPattern, number, width, height);
}

bool atMost(Color c, Color than)
{
    return c.red() <= than.red() && c.green() <= than.green() && c.blue() <= than.blue();
}

}  // namespace

// The "Generator" button's ten patterns, drawn without a window into a recorder, with a seeded source.
class GeneratorPatternsTest : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void pointsStayInsideTheWindow_data();
    void pointsStayInsideTheWindow();
    void pattern1FadesWithinAnOuterPass();
    void pattern2KeepsOneColourForTheFoldedPoints();
    void pattern2FoldsNeverRaiseACoordinate();
    void pattern3SetsANeighbourOrAFreshCoordinate();
    void pattern4ChainsStayBelowTheirRandomPoint();
    void streaksEndBlackInTheCorner_data();
    void streaksEndBlackInTheCorner();
    void pattern6DrawsDiagonals();
    void pattern7ReachesTheCornerWithin29Shrinks();
    void pattern8KeepsOneStreakColour();
    void pattern10DrawsQuarterEllipses();
};

void GeneratorPatternsTest::counts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("draws");  // -1: depends on the points (pattern 3, tested on its own)
    QTest::newRow("0 draws nothing") << 0 << 0 << 0;
    QTest::newRow("-1 draws nothing") << -1 << 0 << 0;
    QTest::newRow("11 draws nothing") << 11 << 0 << 0;
    QTest::newRow("1") << 1 << 999 * 50 * 3 << 3 + 999 * 3 + 999 * 50 * 2;
    QTest::newRow("2") << 2 << 500 * 50 * 4 << 500 * 3 + 500 * 50 * 5;
    QTest::newRow("3") << 3 << 500 * 50 * 2 << -1;
    QTest::newRow("4") << 4 << 500 * 50 * 5 << 500 * 3 + 500 * 50 * 5;
    QTest::newRow("5") << 5 << 500 * 99 * 4 << 500 * 5;
    QTest::newRow("6") << 6 << 999 * 100 << 3 + 999 * 5;
    QTest::newRow("7") << 7 << 999 * 100 << 999 * 5;
    QTest::newRow("8") << 8 << 999 * 100 << 3 + 999 * 5;
    QTest::newRow("9") << 9 << 500 * 99 * 4 << 3 + 500 * 5;
    // No arc point passes the window's edge, so no coordinate is drawn afresh.
    QTest::newRow("10") << 10 << 50 * 999 << 50 * 5;
}

void GeneratorPatternsTest::counts()
{
    QFETCH(int, number);
    QFETCH(int, points);
    QFETCH(int, draws);
    const RecordedPress press = pressGenerator(number);
    QCOMPARE(int(press.puts().size()), points);
    QVERIFY(std::none_of(press.puts().begin(), press.puts().end(), [](const Put& p) { return p.windowOnly; }));
    if (draws >= 0)
        QCOMPARE(press.draws, draws);
}

// x follows the window's width and y its height; on a wide, low window every point stays inside
// and the points reach near its far edges.
void GeneratorPatternsTest::pointsStayInsideTheWindow_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= 10; ++number)
        QTest::addRow("%d", number) << number;
}

void GeneratorPatternsTest::pointsStayInsideTheWindow()
{
    QFETCH(int, number);
    const QRect bounds = extent(pressGenerator(number, 400, 60).puts());
    QVERIFY(QRect(0, 0, 400, 60).contains(bounds));
    QVERIFY(bounds.right() >= 380);
    QVERIFY(bounds.bottom() >= 57);
}

// Three points per inner pass in one colour, darker from inner pass to inner pass; even the first
// point of an outer pass is faded once.
void GeneratorPatternsTest::pattern1FadesWithinAnOuterPass()
{
    const std::vector<double> draws = firstDraws(6);
    const int A = toInt32(draws[0] * 256);
    const int B = toInt32(draws[1] * 256);
    const int C = toInt32(draws[2] * 256);
    const Color firstColour = RGB(toInt32(toInt32(draws[3] * A) * 0.99), toInt32(toInt32(draws[4] * B) * 0.99),
                                  toInt32(toInt32(draws[5] * C) * 0.99));
    const RecordedPress press = pressGenerator(1);
    const std::vector<Put>& all = press.puts();
    QCOMPARE(all.front().colour, firstColour);
    for (size_t i = 1; i < all.size(); ++i) {
        if (i % 150 == 0)
            continue;  // a new outer pass draws new components
        if (i % 3 == 0)
            QVERIFY(atMost(all[i].colour, all[i - 1].colour));
        else
            QCOMPARE(all[i].colour, all[i - 1].colour);
    }
}

// The 150 folded points of an outer pass share its colour; only the 50 unfolded ones have their own.
void GeneratorPatternsTest::pattern2KeepsOneColourForTheFoldedPoints()
{
    const RecordedPress press = pressGenerator(2);
    const std::vector<Put>& all = press.puts();
    std::set<std::uint32_t> unfolded;
    for (size_t pass = 0; pass < 500; ++pass) {
        const Put* points = &all[pass * 200];
        for (int i = 0; i < 200; ++i) {
            if (i % 4 == 0)
                unfolded.insert(points[i].colour.rgb);
            else
                QCOMPARE(points[i].colour, points[1].colour);
        }
    }
    QVERIFY(unfolded.size() > 20000);
}

// Each inner pass folds its random point three times (the cross fold, the self fold, the damped self
// fold): a fold multiplies each coordinate by a factor from 0 to 1, so it never raises a coordinate
// nor makes one negative, and most folds lower the point.
void GeneratorPatternsTest::pattern2FoldsNeverRaiseACoordinate()
{
    const RecordedPress press = pressGenerator(2);
    const std::vector<Put>& all = press.puts();
    int lowered = 0;
    for (size_t i = 0; i < all.size(); i += 4) {
        for (size_t fold = i + 1; fold < i + 4; ++fold) {
            const Put& before = all[fold - 1];
            const Put& after = all[fold];
            QVERIFY(after.x >= 0 && after.y >= 0);
            QVERIFY(after.x <= before.x && after.y <= before.y);
            lowered += after.x < before.x || after.y < before.y;
        }
    }
    QVERIFY(lowered > int(all.size() / 2));
}

// The second dot lies one column right and one row down of the random dot; past the last column
// (row) it takes a fresh coordinate, one more draw each. The second dots darken through the outer pass.
void GeneratorPatternsTest::pattern3SetsANeighbourOrAFreshCoordinate()
{
    const int W = 20;
    const int H = 10;
    const RecordedPress press = pressGenerator(3, W, H);
    const std::vector<Put>& all = press.puts();
    int fresh = 0;
    int both = 0;
    for (size_t i = 0; i < all.size(); i += 2) {
        const Put& dot = all[i];
        const Put& second = all[i + 1];
        if (dot.x + 1 < W)
            QCOMPARE(second.x, dot.x + 1);
        else
            ++fresh;
        if (dot.y + 1 < H)
            QCOMPARE(second.y, dot.y + 1);
        else
            ++fresh;
        both += dot.x + 1 == W && dot.y + 1 == H;
        if (i % 100 != 0)
            QVERIFY(atMost(second.colour, all[i - 1].colour));
    }
    QVERIFY(fresh > 2000);
    QVERIFY(both > 0);  // the corner dot's second dot is a wholly fresh point
    QCOMPARE(press.draws, 500 * 3 + 500 * 50 * 5 + fresh);
}

// The self fold never raises a coordinate: a chain's four dots lie between (0, 0) and its random dot,
// and the chain darkens, its first dot in the colour the previous chain left.
void GeneratorPatternsTest::pattern4ChainsStayBelowTheirRandomPoint()
{
    const RecordedPress press = pressGenerator(4);
    const std::vector<Put>& all = press.puts();
    for (size_t chain = 0; chain < all.size(); chain += 5) {
        for (size_t i = chain + 1; i < chain + 5; ++i) {
            QVERIFY(all[i].x <= all[i - 1].x && all[i].y <= all[i - 1].y);
            if (i > chain + 1)
                QVERIFY(atMost(all[i].colour, all[i - 1].colour));
        }
        if (chain % 250 != 0)
            QCOMPARE(all[chain + 1].colour, all[chain - 1].colour);
    }
}

// Patterns 5 and 9: each outer pass plots its random point shrunk once (never the point itself), in
// the colour the pass before left (black at the first), and ends black at (0, 0).
void GeneratorPatternsTest::streaksEndBlackInTheCorner_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("pointDraw");  // the draw of the first outer pass's random x
    QTest::newRow("5") << 5 << 0;
    QTest::newRow("9") << 9 << 3;
}

void GeneratorPatternsTest::streaksEndBlackInTheCorner()
{
    QFETCH(int, number);
    QFETCH(int, pointDraw);
    const std::vector<double> draws = firstDraws(pointDraw + 500 * 5);
    const RecordedPress press = pressGenerator(number);
    const std::vector<Put>& all = press.puts();
    const Color black = RGB(0, 0, 0);
    QCOMPARE(all.front().colour, black);
    for (int pass = 0; pass < 500; ++pass) {
        const Put& first = all[pass * 396];
        const Put& last = all[pass * 396 + 395];
        const size_t draw = pointDraw + pass * 5;
        QCOMPARE(first.x, toInt32(toInt32(draws[draw] * 300) * 0.99));
        QCOMPARE(first.y, toInt32(toInt32(draws[draw + 1] * 300) * 0.99));
        if (pass > 0)
            QCOMPARE(first.colour, all[pass * 396 - 1].colour);
        QCOMPARE(last.x, 0);
        QCOMPARE(last.y, 0);
        QCOMPARE(last.colour, black);
    }
}

// Under 1,000 pixels a fade or shrink by 0.999 lowers every value by exactly one: each pass is a
// diagonal line up and to the left from its random point (along the edge once a coordinate is 0),
// one shade darker per pixel.
void GeneratorPatternsTest::pattern6DrawsDiagonals()
{
    const RecordedPress press = pressGenerator(6);
    const std::vector<Put>& all = press.puts();
    const auto lower = [](int v) { return std::max(v - 1, 0); };
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 100 == 0)
            continue;  // the pass's random point, in its unfaded colour
        const Put& before = all[i - 1];
        QCOMPARE(all[i].x, lower(before.x));
        QCOMPARE(all[i].y, lower(before.y));
        const Color c = before.colour;
        QCOMPARE(all[i].colour, RGB(lower(c.red()), lower(c.green()), lower(c.blue())));
    }
}

void GeneratorPatternsTest::pattern7ReachesTheCornerWithin29Shrinks()
{
    const RecordedPress press = pressGenerator(7);
    const std::vector<Put>& all = press.puts();
    for (size_t pass = 0; pass < 999; ++pass) {
        for (size_t i = 29; i < 100; ++i) {
            QCOMPARE(all[pass * 100 + i].x, 0);
            QCOMPARE(all[pass * 100 + i].y, 0);
        }
    }
}

// Every streak point has the colour of the limits times 0.88888; only the random points vary.
void GeneratorPatternsTest::pattern8KeepsOneStreakColour()
{
    const std::vector<double> draws = firstDraws(3);
    const Color streak = RGB(toInt32(toInt32(draws[0] * 256) * 0.88888), toInt32(toInt32(draws[1] * 256) * 0.88888),
                             toInt32(toInt32(draws[2] * 256) * 0.88888));
    const RecordedPress press = pressGenerator(8);
    const std::vector<Put>& all = press.puts();
    std::set<std::uint32_t> randomPointColours;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 100 == 0)
            randomPointColours.insert(all[i].colour.rgb);
        else
            QCOMPARE(all[i].colour, streak);
    }
    QVERIFY(randomPointColours.size() > 900);
}

// Each outer pass is 999 points in one colour on the quarter ellipse about (0, 0) whose half-axes
// are 0.99 times a random point's coordinates: truncated, every point lies on or just inside it.
void GeneratorPatternsTest::pattern10DrawsQuarterEllipses()
{
    const std::vector<double> draws = firstDraws(250);
    const RecordedPress press = pressGenerator(10);
    const std::vector<Put>& all = press.puts();
    for (size_t pass = 0; pass < 50; ++pass) {
        const double a = 0.99 * toInt32(draws[pass * 5] * 300);
        const double b = 0.99 * toInt32(draws[pass * 5 + 1] * 300);
        if (a < 1 || b < 1)
            continue;
        for (size_t i = pass * 999; i < (pass + 1) * 999; ++i) {
            const Put& p = all[i];
            QCOMPARE(p.colour, all[pass * 999].colour);
            const double inside = std::pow(p.x / a, 2) + std::pow(p.y / b, 2);
            const double outside = std::pow((p.x + 1) / a, 2) + std::pow((p.y + 1) / b, 2);
            QVERIFY(inside <= 1 + 1e-9 && outside >= 1);
        }
    }
}

QTEST_MAIN(GeneratorPatternsTest)
#include "tst_generatorpatterns.moc"
