/*
 * Tests the regression graph in two layers. The first calls RegressionPlot's pure functions and
 * its paint into an offscreen image. There a value x maps to pixel 100 + 50x/k and y to 300 -
 * 50y/k, k being the caption's number divided by five. Results go through platform::toInt32, which
 * these rows show truncating toward zero, turning NaN into 0 and saturating at the 32-bit limits.
 * The second layer drives the statistics window: filling its fields and pushing Run opens
 * GraphWin, whose scale box sets k and repaints from the samples held on the App. Pictures are
 * checked at chosen pixels with dotAt and inkNear.
 */
#include "platform/Graphics.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "statistics/RegressionPlot.h"
#include "tests/statistics/SampleEntry.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using platform::RGB;

// The regression graph: where the line, the dots and the axis numbers go at each scale, the
// drawing itself, and the graph window as the statistics window's "Run" opens and redraws it.
class RegressionGraphTest : public QObject {
    Q_OBJECT
private slots:
    void fittedLineEnds_data();
    void fittedLineEnds();
    void dotCorners_data();
    void dotCorners();
    void axisLabels_data();
    void axisLabels();
    void typedScaleTexts_data();
    void typedScaleTexts();
    void eachScaleReadsItsCaptionFiveStepsOut();
    void paintPlacesTheLineAndTheDots_data();
    void paintPlacesTheLineAndTheDots();
    void farOffValuesDrawOnlyWhatShows();

    void runOpensTheGraphWithTheResults();
    void scaleBoxRedrawsAtTheChosenScale();
    void secondRunRedrawsAtOnceWithOnlyTheNewPlot();
    void closedStatisticsWindowIsNotReopened();
};

namespace {

// The plot's colours, matched exactly pixel by pixel: the fitted line, the dots, and the black of
// the grid and axes.
const platform::Color kLine = RGB(100, 46, 90);
const platform::Color kDot = RGB(100, 58, 34);
const platform::Color kBlack = RGB(0, 0, 0);

using Samples = std::vector<double>;
using Points = QList<QPoint>;

// True when a pixel of the given colour lies in the square of side 2·reach + 1 centred on p; a
// QRect built from two corners includes both, so reach 1 looks at 3 x 3 pixels.
bool inkNear(const QImage& image, QPoint p, platform::Color colour, int reach = 1)
{
    const QRect around(p - QPoint(reach, reach), p + QPoint(reach, reach));
    return !inkBounds(image, around, [&](platform::Color c) { return c == colour; }).isEmpty();
}

// A dot is a 4 x 4 oval: its four middle pixels are always filled.
bool dotAt(const QImage& image, QPoint corner)
{
    return pixelAt(image, corner.x() + 1, corner.y() + 1) == kDot && pixelAt(image, corner.x() + 2, corner.y() + 2) == kDot;
}

// Paints onto a white image of the plot's own size with a fresh graphics state; gx and gy come
// back holding the dots' pixel positions.
QImage painted(const PlotData& data, double k, std::array<double, 26>& gx, std::array<double, 26>& gy)
{
    QImage image(RegressionPlot::kWidth, RegressionPlot::kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::GraphicsState state;
    platform::Graphics g(&image, &state);
    RegressionPlot::paint(g, data, k, gx, gy);
    return image;
}

void runFiveSamples(C2Window& w)
{
    // Types five samples, then pushes Run, which opens or redraws the graph.
    fill(w, QStringLiteral("5"), kFiveX, kFiveY);
    w.PushButton0->Push();
}

// At "x5" (k = 1) the five samples' dots and two points of their line y = 0.6x + 2.2.
const Points kFiveDots{{148, 198}, {198, 98}, {248, 48}, {298, 98}, {348, 48}};
// Worked: pixel x 200 is x = (200 - 100)/50 = 2, so y = 0.6·2 + 2.2 = 3.4 and the row is 300 -
// 50·3.4 = 130; pixels 0 and 400 are x = -2 and 6, rows 250 and 10.
const Points kFiveLine{{0, 250}, {200, 130}, {400, 10}};

}  // namespace

void RegressionGraphTest::fittedLineEnds_data()
{
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("intercept");
    QTest::addColumn<double>("k");
    QTest::addColumn<QLine>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr int top = std::numeric_limits<std::int32_t>::max();
    constexpr int bottom = std::numeric_limits<std::int32_t>::min();
    // The line always runs from pixel x 0 to 500, whatever k.
    QTest::newRow("along the x axis") << 0.0 << 0.0 << 1.0 << QLine(0, 300, 500, 300);
    QTest::newRow("along the x axis at x100000") << 0.0 << 0.0 << 20000.0 << QLine(0, 300, 500, 300);
    QTest::newRow("slope 1, partly off the plot") << 1.0 << 0.0 << 1.0 << QLine(0, 400, 500, -100);
    // Ends at x = -2 and 8, pixels 0 and 500 at k = 1: y = 1 and 7, rows 300 - 50 and 300 - 350.
    QTest::newRow("slope 0.6, intercept 2.2") << 0.6 << 2.2 << 1.0 << QLine(0, 250, 500, -50);
    // 354.5 and 54.5, truncated.
    QTest::newRow("slope 0.6, intercept 2.2 at x100") << 0.6 << 2.2 << 20.0 << QLine(0, 354, 500, 54);
    // Rows of about ±1e302 pixels clamp to the 32-bit limits rather than wrapping.
    QTest::newRow("huge slope saturates") << 1e300 << 0.0 << 1.0 << QLine(0, top, 500, bottom);
    QTest::newRow("infinite intercept saturates") << 0.0 << inf << 1.0 << QLine(0, bottom, 500, bottom);
    // A NaN slope gives NaN rows, which convert to 0.
    QTest::newRow("NaN gives 0") << std::nan("") << 0.0 << 1.0 << QLine(0, 0, 500, 0);
}

void RegressionGraphTest::fittedLineEnds()
{
    QFETCH(double, slope);
    QFETCH(double, intercept);
    QFETCH(double, k);
    QFETCH(QLine, expected);
    QCOMPARE(RegressionPlot::fittedLine(slope, intercept, k), expected);
}

void RegressionGraphTest::dotCorners_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("k");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("corner");

    // The origin sits at pixel (100, 300), and each dot's corner is 2 left and 2 up from its
    // pixel.
    QTest::newRow("origin") << 0.0 << 0.0 << 1.0 << QPoint(100, 300) << QPoint(98, 298);
    // At k = 20 the value 20 is one grid step: 100 + 50 and 300 - 50.
    QTest::newRow("(20, 20) at x100") << 20.0 << 20.0 << 20.0 << QPoint(150, 250) << QPoint(148, 248);
    QTest::newRow("(1, 2) at x5") << 1.0 << 2.0 << 1.0 << QPoint(150, 200) << QPoint(148, 198);
    // Pixel -2.5 less 2 is -4.5: truncated toward zero, not down.
    QTest::newRow("left of the plot") << -2.05 << 0.0 << 1.0 << QPoint(-2, 300) << QPoint(-4, 298);
}

void RegressionGraphTest::dotCorners()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, k);
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, corner);
    const double px = RegressionPlot::pixelX(x, k);
    const double py = RegressionPlot::pixelY(y, k);
    // The pixel is converted with toInt32 only here; dotCorner takes the unconverted values.
    QCOMPARE(QPoint(platform::toInt32(px), platform::toInt32(py)), pixel);
    QCOMPARE(RegressionPlot::dotCorner(px, py), corner);
}

void RegressionGraphTest::axisLabels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("xTexts");
    QTest::addColumn<QStringList>("yTexts");

    // X labels run from one grid step to seven, y labels from one to six; at x5 a step is worth 1.
    QTest::newRow("x5") << "x5" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                        << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("x100") << "x100" << QStringList{"20", "40", "60", "80", "100", "120", "140"}
                          << QStringList{"20", "40", "60", "80", "100", "120"};
    QTest::newRow("x100000") << "x100000"
                             << QStringList{"20000", "40000", "60000", "80000", "100000", "120000", "140000"}
                             << QStringList{"20000", "40000", "60000", "80000", "100000", "120000"};
}

void RegressionGraphTest::axisLabels()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, xTexts);
    QFETCH(QStringList, yTexts);
    const auto k = RegressionPlot::scaleOf(caption);
    QVERIFY(k);
    const std::vector<PlotLabel> labels = RegressionPlot::axisLabels(*k);
    // Seven labels along x first, then six along y.
    QCOMPARE(labels.size(), size_t(13));
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(labels[i].text, xTexts[i]);
        QCOMPARE(labels[i].baseline, QPoint(137 + 50 * i, 315));  // 13 left of the value's pixel
    }
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(labels[7 + i].text, yTexts[i]);
        QCOMPARE(labels[7 + i].baseline, QPoint(84, 260 - 50 * i));  // at one x for every scale
    }
}

void RegressionGraphTest::typedScaleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("k");  // 0: no caption

    QTest::newRow("letter case does not count") << "X100" << 20.0;
    // Only the box's own captions are scales; any other text yields no value.
    QTest::newRow("typed x7") << "x7" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // A trailing blank is enough to miss.
    QTest::newRow("with a blank") << "x5 " << 0.0;
}

void RegressionGraphTest::typedScaleTexts()
{
    QFETCH(QString, text);
    QFETCH(double, k);
    // value_or(0) turns "no caption" into the 0 the data rows use.
    QCOMPARE(RegressionPlot::scaleOf(text).value_or(0), k);
}

void RegressionGraphTest::eachScaleReadsItsCaptionFiveStepsOut()
{
    // What a caption says: at "x1000" the value 1000 lies five grid steps from the origin. A sample
    // at the caption's number on both axes is drawn at pixel (350, 50) at every scale, and the fifth
    // number along the x axis reads the caption's.
    AppFixture fixture;
    GraphWin& graph = GraphWin::instance();
    platform::ComboBox& box = *graph.PopupMenu1;
    // Six captions, each checked below.
    QCOMPARE(box.ListCount(), 6);
    for (int row = box.ListCount() - 1; row >= 0; --row) {
        // Drops the leading x, so "x1000" gives "1000".
        const QString number = box.List(row).mid(1);
        // One sample, the caption's number on both axes; the graph draws the samples held on the
        // App.
        fixture.app().JISU = 1;
        fixture.app().px[0] = number.toDouble();
        fixture.app().py[0] = number.toDouble();
        box.chooseRow(row);
        // At k = number/5 the sample lies five steps out on both axes: pixel (350, 50), corner
        // (348, 48).
        QVERIFY2(dotAt(grabClient(graph), {348, 48}), qPrintable(box.Text()));
        // Label 4 is the fifth along x, five steps from the origin.
        QCOMPARE(RegressionPlot::axisLabels(graph.k)[4].text, number);
    }
}

void RegressionGraphTest::paintPlacesTheLineAndTheDots_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<int>("count");
    QTest::addColumn<Points>("dots");
    QTest::addColumn<Points>("bare");  // where no dot may be
    QTest::addColumn<Points>("line");

    // Samples (1, 2), (20, 20), (40, 60); the line y = 2x - 20.
    QTest::newRow("x5") << 1.0 << 3 << Points{{148, 198}} << Points{{148, 248}, {198, 148}}
                        << Points{};  // the line runs below the plot
    // Worked at k = 20: (1, 2) maps to (102.5, 295) and its corner truncates to (100, 293); (20,
    // 20) and (40, 60) map to (150, 250) and (200, 150). Those are the corners the x5 row finds
    // bare, since at k = 1 these samples fall far off the plot. Line points: pixel x 120 is x = 8,
    // y = -4, row 310; pixel x 260 is x = 64, y = 108, row 30.
    QTest::newRow("x100") << 20.0 << 3 << Points{{100, 293}, {148, 248}, {198, 148}} << Points{{148, 198}}
                          << Points{{120, 310}, {260, 30}};
    // The line is drawn even when no sample counts.
    QTest::newRow("no dots for a count of 0") << 20.0 << 0 << Points{} << Points{{148, 248}, {198, 148}}
                                              << Points{{260, 30}};
    QTest::newRow("no dots for a negative count") << 20.0 << -4 << Points{} << Points{{148, 248}}
                                                  << Points{{260, 30}};
}

void RegressionGraphTest::paintPlacesTheLineAndTheDots()
{
    QFETCH(double, k);
    QFETCH(int, count);
    QFETCH(Points, dots);
    QFETCH(Points, bare);
    QFETCH(Points, line);
    const Samples x{1, 20, 40};
    const Samples y{2, 20, 60};
    std::array<double, 26> gx{};
    std::array<double, 26> gy{};
    // Slope 2 and intercept -20 give y = 2x - 20 through (20, 20) and (40, 60).
    const QImage image = painted({.slope = 2, .intercept = -20, .count = count, .x = x, .y = y}, k, gx, gy);

    for (QPoint corner : dots)
        QVERIFY2(dotAt(image, corner), qPrintable(QStringLiteral("no dot at %1,%2").arg(corner.x()).arg(corner.y())));
    for (QPoint corner : bare)
        QVERIFY(!dotAt(image, corner));
    for (QPoint p : line)
        QVERIFY2(inkNear(image, p, kLine), qPrintable(QStringLiteral("no line at %1,%2").arg(p.x()).arg(p.y())));
    // Where no line point is expected, not one pixel of the line's colour may appear.
    if (line.isEmpty())
        QVERIFY(inkBounds(image, image.rect(), [](platform::Color c) { return c == kLine; }).isEmpty());
    // Only with a positive count are gx and gy checked; index 2 holds the third sample's pixel
    // position.
    if (count > 0)
        QCOMPARE(QPointF(gx[2], gy[2]), QPointF(RegressionPlot::pixelX(40, k), RegressionPlot::pixelY(60, k)));
    // The grid, in the surface's colour: every 50 pixels, one pixel wide.
    QCOMPARE(pixelAt(image, 450, 5), kBlack);
    // Row 350 is a grid line, like column 450.
    QCOMPARE(pixelAt(image, 5, 350), kBlack);
    // One pixel wide: the column beside it is not black.
    QVERIFY(pixelAt(image, 451, 5) != kBlack);
}

void RegressionGraphTest::farOffValuesDrawOnlyWhatShows()
{
    // Pixels far beyond the Int32 range: the line from (0, 2147483647) to (500, -2147483648) shows
    // as the nearly upright stretch it has over the plot, and the far dots as nothing.
    const Samples x{1e300, -1e300, 3};
    // Only (3, 2) is in range: pixel (250, 200), corner (248, 198).
    const Samples y{0, 1e300, 2};
    std::array<double, 26> gx{};
    std::array<double, 26> gy{};
    const QImage image = painted({.slope = 1e300, .intercept = 0, .count = 3, .x = x, .y = y}, 1, gx, gy);
    // Both checks sit at x 250, midway between the saturated ends, where the drawn line crosses
    // the plot.
    QVERIFY(inkNear(image, {250, 200}, kLine, 2));
    QVERIFY(inkNear(image, {250, 20}, kLine, 2));
    QVERIFY(!inkNear(image, {150, 200}, kLine, 5));
    QVERIFY(dotAt(image, {248, 198}));
    const QRect dotInk = inkBounds(image, image.rect(), [](platform::Color c) { return c == kDot; });
    // All dot ink is exactly one 4 x 4 box, so the two far dots left nothing, not even at an edge.
    QCOMPARE(dotInk, QRect(248, 198, 4, 4));
}

void RegressionGraphTest::runOpensTheGraphWithTheResults()
{
    AppFixture fixture;
    C2Window& statistics = C2Window::instance();
    // The graph window exists only once Run is pushed.
    QVERIFY(!GraphWin::existing());
    runFiveSamples(statistics);

    GraphWin* graph = GraphWin::existing();
    QVERIFY(graph && graph->isVisible());
    // Opens at scale x5, k = 1.
    QCOMPARE(graph->k, 1.0);
    QCOMPARE(QSize(graph->Width(), graph->Height()), QSize(500, 400));
    QCOMPARE(graph->PopupMenu1->Text(), QStringLiteral("x5"));
    const QImage image = grabClient(*graph);
    for (QPoint corner : kFiveDots)
        QVERIFY2(dotAt(image, corner), qPrintable(QStringLiteral("no dot at %1,%2").arg(corner.x()).arg(corner.y())));
    for (QPoint p : kFiveLine)
        QVERIFY(inkNear(image, p, kLine));
    // r, slope and intercept in the same text form as the regression results.
    QCOMPARE(graph->EditField0->Text(), QStringLiteral("0.7745966692414834"));
    QCOMPARE(graph->EditField1->Text(), QStringLiteral("0.6"));
    QCOMPARE(graph->EditField2->Text(), QStringLiteral("2.2"));
    // The axes, two pixels wide, lie over the one-pixel grid lines at x 100 and y 300.
    QCOMPARE(pixelAt(image, 30, 301), kBlack);
    QCOMPARE(pixelAt(image, 101, 30), kBlack);
    // The grid keeps its first colour and pen at every paint, not those the dots left.
    QCOMPARE(pixelAt(grabClient(*graph), 450, 5), kBlack);
    QVERIFY(pixelAt(grabClient(*graph), 451, 5) != kBlack);
}

void RegressionGraphTest::scaleBoxRedrawsAtTheChosenScale()
{
    AppFixture fixture;
    C2Window& statistics = C2Window::instance();
    // Samples (20, 20) and (40, 60): at k = 1 both lie far off the plot, so no dot shows until
    // x100.
    fill(statistics, QStringLiteral("2"), {"20", "40"}, {"20", "60"});
    statistics.PushButton0->Push();
    GraphWin& graph = GraphWin::instance();
    QVERIFY(!dotAt(grabClient(graph), {148, 248}));

    graph.PopupMenu1->setListIndex(2);  // "x100"
    // x100 gives k = 100/5 = 20.
    QCOMPARE(graph.k, 20.0);
    QImage image = grabClient(graph);
    QVERIFY(dotAt(image, {148, 248}));
    QVERIFY(dotAt(image, {198, 148}));
    // On y = 2x - 20, pixel x 260 is x = 64, y = 108, row 30.
    QVERIFY(inkNear(image, {260, 30}, kLine));

    // A typed text that is no caption keeps the scale.
    QLineEdit* typed = static_cast<QComboBox*>(graph.PopupMenu1->widget())->lineEdit();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("x7"));
    QCOMPARE(graph.PopupMenu1->Text(), QStringLiteral("x7"));
    QCOMPARE(graph.k, 20.0);
    // Still drawn at k = 20.
    QVERIFY(dotAt(grabClient(graph), {148, 248}));
}

void RegressionGraphTest::secondRunRedrawsAtOnceWithOnlyTheNewPlot()
{
    AppFixture fixture;
    C2Window& statistics = C2Window::instance();
    runFiveSamples(statistics);
    GraphWin& graph = GraphWin::instance();
    QVERIFY(dotAt(grabClient(graph), kFiveDots[1]));

    // Samples (1, 6) and (3, 4): the line y = -x + 7.
    fill(statistics, QStringLiteral("2"), {"1", "3"}, {"6", "4"});
    // A second Run while the graph is already open.
    statistics.PushButton0->Push();
    // Painted without being asked.
    QTRY_COMPARE_WITH_TIMEOUT(graph.EditField1->Text(), QStringLiteral("-1"), testwait::kHangMs);
    QCOMPARE(graph.EditField2->Text(), QStringLiteral("7"));

    const QImage image = grabClient(graph);
    QVERIFY(dotAt(image, {248, 98}));  // (3, 4)
    // On y = -x + 7, pixel x 300 is x = 4, y = 3, row 150.
    QVERIFY(inkNear(image, {300, 150}, kLine));
    // The first run's dots for (3, 5), (4, 4) and (5, 5) are gone.
    for (QPoint corner : kFiveDots.mid(2))
        QVERIFY(!dotAt(image, corner));
    // At pixel x 200 the new line sits at row 50, so ink near (200, 130) could only be the old
    // line.
    QVERIFY(!inkNear(image, kFiveLine[1], kLine));
}

void RegressionGraphTest::closedStatisticsWindowIsNotReopened()
{
    AppFixture fixture;
    runFiveSamples(C2Window::instance());
    GraphWin& graph = GraphWin::instance();
    // Closing the frame deletes the statistics window later; flushDeletes runs that deletion so
    // existing() can report it.
    C2Window::instance().frameWidget()->close();
    AppFixture::flushDeletes();
    QVERIFY(!C2Window::existing());
    QVERIFY(GraphWin::existing());

    graph.PopupMenu1->setListIndex(1);  // "x10": k = 2
    const QImage image = grabClient(graph);
    QVERIFY(!C2Window::existing());
    QVERIFY(!fixture.app().C2Win);
    // With no statistics window, the three result fields are left empty.
    QCOMPARE(graph.EditField0->Text(), QString());
    QCOMPARE(graph.EditField1->Text(), QString());
    QCOMPARE(graph.EditField2->Text(), QString());
    QVERIFY(dotAt(image, {123, 248}));  // (1, 2) at k = 2: pixel (125, 250)
    QVERIFY(inkNear(image, {200, 185}, kLine));  // y = 0.6x + 2.2 at x = 4: 2.3 steps up
}

QTEST_MAIN(RegressionGraphTest)
#include "tst_regressiongraph.moc"
