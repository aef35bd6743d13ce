#include "platform/System.h"
#include "platform/Text.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

using namespace drawingtest;
using platform::RGB;

// The tools the mouse drives on the drawing canvas: shapes previewed on the canvas and committed to
// the canvas and the back buffer, the pen that a press puts down and lifts, and the "Free" rows that
// pick anew at every move.
class CanvasToolsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shapesAreCommittedWhereTheMouseWent_data();
    void shapesAreCommittedWhereTheMouseWent();
    void previewStaysOnTheCanvas();
    void penIsPutDownAndLiftedByPresses();
    void pressesWithoutAToolDrawNothing();
    void freeRowsPickAtEveryMove();
    void aMoveBringsBackAClosedPalette();

private:
    std::unique_ptr<AppFixture> m_fixture;
};

void CanvasToolsTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    openDrawing();
    chooseColor(RedRow);
}

void CanvasToolsTest::cleanup()
{
    m_fixture.reset();
}

void CanvasToolsTest::shapesAreCommittedWhereTheMouseWent_data()
{
    QTest::addColumn<int>("toolRow");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QList<QPoint>>("drags");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QRect>("ink");
    QTest::addColumn<int>("penSize");

    const QList<QPoint> toCorner{{90, 80}, {120, 100}};
    for (const auto& [row, name] : {std::pair{RectangleRow, "Rectangle"}, std::pair{CircleRow, "Circle"},
                                    std::pair{FillRectangleRow, "FillRectangle"}, std::pair{FillCircleRow, "FillCircle"}}) {
        QTest::addRow("%s", name) << int(row) << QPoint(50, 60) << toCorner << QPoint(120, 100) << QRect(50, 60, 70, 40) << 1;
        // Dragged left of and above the anchor: the shape spans the same box.
        QTest::addRow("%s dragged up and left", name)
            << int(row) << QPoint(120, 100) << QList<QPoint>{{60, 70}, {50, 60}} << QPoint(50, 60) << QRect(50, 60, 70, 40) << 1;
    }
    QTest::newRow("Rectangle pressed before the canvas's corner")
        << int(RectangleRow) << QPoint(-5, -9) << QList<QPoint>{{20, 30}} << QPoint(20, 30) << QRect(0, 0, 20, 30) << 1;
    QTest::newRow("Rectangle pressed past the right edge is held at the edge")
        << int(FillRectangleRow) << QPoint(350, 10) << QList<QPoint>{{280, 30}} << QPoint(280, 30) << QRect(280, 10, 20, 20) << 1;
    // The preview stops at the edge; the shape goes to the release point, past it.
    QTest::newRow("Rectangle released outside the window")
        << int(FillRectangleRow) << QPoint(250, 260) << QList<QPoint>{{290, 290}, {400, 420}} << QPoint(400, 420)
        << QRect(250, 260, 50, 40) << 1;
    QTest::newRow("Line ends at the last drag point")
        << int(LineRow) << QPoint(50, 60) << toCorner << QPoint(200, 220) << QRect(QPoint(50, 60), QPoint(120, 100)) << 1;
    QTest::newRow("Line dragged outside ends at the edge")
        << int(LineRow) << QPoint(250, 100) << QList<QPoint>{{500, 100}} << QPoint(500, 100)
        << QRect(QPoint(250, 100), QPoint(299, 100)) << 1;
    QTest::newRow("Line clicked is a dot") << int(LineRow) << QPoint(30, 40) << QList<QPoint>{} << QPoint(30, 40)
                                           << QRect(30, 40, 1, 1) << 1;
    QTest::newRow("Rectangle clicked is nothing") << int(RectangleRow) << QPoint(30, 40) << QList<QPoint>{}
                                                  << QPoint(30, 40) << QRect() << 1;
    // The pen's size: a square pen whose corner follows the line, and a border that wide.
    QTest::newRow("Line with pen 4") << int(LineRow) << QPoint(20, 200) << QList<QPoint>{{80, 200}} << QPoint(80, 200)
                                     << QRect(20, 200, 64, 4) << 4;
    QTest::newRow("Rectangle with pen 4") << int(RectangleRow) << QPoint(50, 60) << toCorner << QPoint(120, 100)
                                          << QRect(50, 60, 70, 40) << 4;
}

void CanvasToolsTest::shapesAreCommittedWhereTheMouseWent()
{
    QFETCH(int, toolRow);
    QFETCH(QPoint, pressAt);
    QFETCH(QList<QPoint>, drags);
    QFETCH(QPoint, releaseAt);
    QFETCH(QRect, ink);
    QFETCH(int, penSize);

    chooseTool(toolRow);
    chooseSize(penSize);
    press(pressAt);
    for (const QPoint p : drags)
        drag(p);
    release(releaseAt);

    QCOMPARE(inkOf(backBuffer(), kRed), ink);
    QCOMPARE(inkOf(backBuffer(), kBlue), QRect());  // no preview reached the back buffer
    QVERIFY(canvasShowsBackBuffer());
    // Outlines leave their inside alone; filled shapes cover it.
    if (toolRow != LineRow && ink.width() > 4 && ink.height() > 4) {
        const bool filled = toolRow == FillRectangleRow || toolRow == FillCircleRow;
        QCOMPARE(pixelAt(backBuffer(), ink.center().x(), ink.center().y()) == kRed, filled);
        QCOMPARE(pixelAt(backBuffer(), ink.left() + penSize - 1, ink.center().y()), kRed);
        QCOMPARE(pixelAt(backBuffer(), ink.left() + penSize, ink.center().y()) == kRed, filled);
    }
}

void CanvasToolsTest::previewStaysOnTheCanvas()
{
    chooseTool(RectangleRow);
    press({20, 20});
    drag({80, 60});
    QCOMPARE(canvasPixel(20, 20), kBlue);
    QCOMPARE(canvasPixel(79, 59), kBlue);
    QCOMPARE(pixelAt(backBuffer(), 20, 20), kWhite);

    // Back to a smaller box: the earlier outline is erased.
    drag({50, 40});
    QCOMPARE(canvasPixel(79, 59), kWhite);
    QCOMPARE(canvasPixel(49, 39), kBlue);
    QCOMPARE(pixelAt(backBuffer(), 49, 39), kWhite);

    release({50, 40});
    QCOMPARE(canvasPixel(49, 39), kRed);
    QVERIFY(canvasShowsBackBuffer());
}

void CanvasToolsTest::penIsPutDownAndLiftedByPresses()
{
    DrawWindow& drawing = DrawWindow::instance();
    chooseTool(PenRow);
    QVERIFY(!drawing.drawing().MD);

    // With the pen up, moves only carry the points along.
    move({5, 5});
    move({15, 5});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());

    // A click puts it down, drawing the line from the press point to itself.
    press({10, 10});
    release({10, 10});
    QVERIFY(drawing.drawing().MD);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 1, 1));

    // Every move then draws a segment from the previous point, the press point first.
    move({40, 10});
    move({60, 10});
    move({60, 30});
    QCOMPARE(pixelAt(backBuffer(), 25, 10), kRed);
    QCOMPARE(pixelAt(backBuffer(), 50, 10), kRed);
    QCOMPARE(pixelAt(backBuffer(), 60, 20), kRed);

    // The next click lifts it and draws nothing; later moves draw nothing either.
    press({70, 30});
    release({70, 30});
    QVERIFY(!drawing.drawing().MD);
    move({90, 30});
    QCOMPARE(pixelAt(backBuffer(), 70, 30), kWhite);
    QCOMPARE(pixelAt(backBuffer(), 80, 30), kWhite);
    QVERIFY(canvasShowsBackBuffer());

    // Undo gives the drawing as the lifting press found it: the stroke stays.
    drawing._EditUndo_Action();
    QCOMPARE(pixelAt(backBuffer(), 50, 10), kRed);

    // A drag with the pen down draws the straight line from the press to the last drag point.
    press({100, 100});
    drag({130, 100});
    drag({150, 100});
    release({150, 140});
    QCOMPARE(inkBounds(backBuffer(), QRect(95, 90, 100, 100), [](platform::Color c) { return c == kRed; }),
             QRect(100, 100, 51, 1));

    // Choosing the pen again leaves it up, and its first move starts afresh at the pointer: a click
    // and that move are not joined, and the move saves the drawing for Undo first.
    chooseTool(PenRow);
    QVERIFY(!drawing.drawing().MD && !drawing.drawing().FstClick);
    press({200, 200});
    release({200, 200});
    move({230, 200});
    move({240, 200});
    QCOMPARE(pixelAt(backBuffer(), 200, 200), kRed);
    QCOMPARE(pixelAt(backBuffer(), 215, 200), kWhite);
    QCOMPARE(pixelAt(backBuffer(), 235, 200), kRed);
    drawing._EditUndo_Action();
    QCOMPARE(pixelAt(backBuffer(), 200, 200), kRed);
    QCOMPARE(pixelAt(backBuffer(), 235, 200), kWhite);
}

void CanvasToolsTest::pressesWithoutAToolDrawNothing()
{
    DrawWindow& drawing = DrawWindow::instance();
    chooseTool(FillRectangleRow);
    stroke({10, 10}, {{40, 40}});
    drawing.drawing().drawtools = Drawing::NoTool;
    const bool penWasDown = drawing.drawing().MD;
    stroke({100, 100}, {{150, 150}});
    QCOMPARE(drawing.drawing().MD, !penWasDown);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 30, 30));
    QCOMPARE(canvasPixel(149, 149), kWhite);
    // The press still took the undo copy, so Undo keeps the first shape.
    drawing._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 30, 30));
}

void CanvasToolsTest::freeRowsPickAtEveryMove()
{
    DrawWindow& drawing = DrawWindow::instance();
    chooseTool(FillRectangleRow);

    // The canvas's own "Free" colour: its blue adds the red.
    chooseColor(FreeColorRow);
    platform::setRandomSeedForTesting(7);
    const int red = platform::toInt32(platform::Rnd() * 255);
    const int green = platform::toInt32(platform::Rnd() * 255);
    const int blue = platform::toInt32(platform::Rnd() * 255 + red);
    platform::setRandomSeedForTesting(7);
    move({10, 10});
    QCOMPARE(drawing.drawing().Dcolor, RGB(red, green, blue));
    const platform::Color picked = drawing.drawing().Dcolor;
    move({11, 10});
    QVERIFY(drawing.drawing().Dcolor != picked);

    // A drag picks none: the shape has the colour of the last move before its press.
    const platform::Color beforePress = drawing.drawing().Dcolor;
    stroke({20, 20}, {{40, 40}, {60, 60}});
    QCOMPARE(inkOf(backBuffer(), beforePress), QRect(20, 20, 40, 40));

    // The "Free" size: 1 to 5 at every move.
    chooseColor(BlackRow);
    ToolWindow::instance().SizeMenu->chooseRow(ToolWindow::kFreeSizeRow);
    platform::setRandomSeedForTesting(11);
    QList<int> expected;
    for (int i = 0; i < 20; ++i)
        expected << platform::toInt32(platform::Rnd() * 5 + 1);
    platform::setRandomSeedForTesting(11);
    QList<int> sizes;
    for (int i = 0; i < 20; ++i) {
        move({100 + i, 100});
        sizes << drawing.drawing().DSize;
    }
    QCOMPARE(sizes, expected);
    QVERIFY(std::all_of(sizes.begin(), sizes.end(), [](int size) { return size >= 1 && size <= 5; }));
}

void CanvasToolsTest::aMoveBringsBackAClosedPalette()
{
    DrawWindow& drawing = DrawWindow::instance();
    chooseTool(CircleRow);
    chooseSize(7);
    ToolWindow::instance().Close();

    move({30, 30});
    QVERIFY(ToolWindow::existing());
    ToolWindow& palette = ToolWindow::instance();
    QCOMPARE(QPoint(palette.Left(), palette.Top()), QPoint(400, 50));
    // Back at its first rows, which the drawing now uses.
    QCOMPARE(palette.ToolMenu->ListIndex(), 0);
    QCOMPARE(palette.ColorMENU->ListIndex(), 0);
    QCOMPARE(palette.SizeMenu->ListIndex(), 0);
    QCOMPARE(drawing.drawing().drawtools, int(Drawing::Pen));
    QCOMPARE(drawing.drawing().Dcolor, RGB(0, 0, 0));
    QCOMPARE(drawing.drawing().DSize, 1);
}

QTEST_MAIN(CanvasToolsTest)
#include "tst_canvastools.moc"
