#include "platform/System.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

#include <set>

using namespace drawingtest;
using platform::RGB;

// The mouse on the drawing window's canvas: its press, drag, release and move reach the drawing,
// held at the canvas's own edges, and every move reads the palette's "Free" rows, bringing back a
// closed palette. What the tools draw is tested on the drawing itself (tst_drawing).
class CanvasToolsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mouseOnTheCanvasDrivesTheDrawing();
    void freeRowsPickAtEveryMove();
    void aMoveBringsBackAClosedPalette();

private:
    std::unique_ptr<AppFixture> m_fixture;
};

void CanvasToolsTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    openDrawing(QStringLiteral("400"), QStringLiteral("250"));
    chooseColor(RedRow);
}

void CanvasToolsTest::cleanup()
{
    m_fixture.reset();
}

void CanvasToolsTest::mouseOnTheCanvasDrivesTheDrawing()
{
    // A drag previews on the canvas alone; the release commits.
    chooseTool(RectangleRow);
    press({20, 20});
    drag({80, 60});
    QCOMPARE(canvasPixel(20, 20), kBlue);
    QCOMPARE(canvasPixel(79, 59), kBlue);
    QCOMPARE(pixelAt(backBuffer(), 20, 20), kWhite);
    drag({50, 40});
    QCOMPARE(canvasPixel(79, 59), kWhite);
    QCOMPARE(canvasPixel(49, 39), kBlue);
    release({50, 40});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(20, 20, 30, 20));
    QVERIFY(canvasShowsBackBuffer());

    // Points past the canvas's right and bottom edges are held at the edges of this canvas.
    chooseTool(FillRectangleRow);
    stroke({500, 300}, {{380, 230}});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(QPoint(20, 20), QPoint(399, 249)));
    QCOMPARE(pixelAt(backBuffer(), 379, 229), kWhite);
    QCOMPARE(pixelAt(backBuffer(), 380, 230), kRed);

    // Moves draw with the pen once a click has put it down (the first move anchors the stroke).
    chooseTool(PenRow);
    stroke({100, 100}, {});
    move({140, 100});
    move({160, 100});
    QCOMPARE(pixelAt(backBuffer(), 150, 100), kRed);
    QVERIFY(canvasShowsBackBuffer());
}

void CanvasToolsTest::freeRowsPickAtEveryMove()
{
    Drawing& drawing = DrawWindow::instance().drawing();
    chooseTool(FillRectangleRow);

    // "Free" colour: every move over the canvas picks a new colour, whose blue adds its red (so it
    // never lies below it); a drag picks none, so a shape has the colour of the last move before
    // its press.
    ToolWindow& palette = ToolWindow::instance();
    chooseCaption(*palette.ColorMENU, QStringLiteral("Free"));
    platform::setRandomSeedForTesting(7);
    std::set<std::uint32_t> colours;
    for (int i = 0; i < 20; ++i) {
        move({10 + i, 10});
        colours.insert(drawing.Dcolor.rgb);
        QVERIFY(drawing.Dcolor.blue() >= drawing.Dcolor.red());
    }
    QCOMPARE(colours.size(), size_t(20));
    const platform::Color beforePress = drawing.Dcolor;
    stroke({20, 20}, {{40, 40}, {60, 60}});
    QCOMPARE(inkOf(backBuffer(), beforePress), QRect(20, 20, 40, 40));

    // "Free" size: every move picks a size from 1 to 5, and fifty moves meet each of them.
    chooseColor(BlackRow);
    chooseCaption(*palette.SizeMenu, QStringLiteral("Free"));
    std::set<int> sizes;
    for (int i = 0; i < 50; ++i) {
        move({100 + i, 100});
        sizes.insert(drawing.DSize);
    }
    QCOMPARE(sizes, (std::set<int>{1, 2, 3, 4, 5}));
}

void CanvasToolsTest::aMoveBringsBackAClosedPalette()
{
    Drawing& drawing = DrawWindow::instance().drawing();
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
    QCOMPARE(drawing.drawtools, int(Drawing::Pen));
    QCOMPARE(drawing.Dcolor, RGB(0, 0, 0));
    QCOMPARE(drawing.DSize, 1);
}

QTEST_MAIN(CanvasToolsTest)
#include "tst_canvastools.moc"
