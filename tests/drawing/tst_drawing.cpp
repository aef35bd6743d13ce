#include "drawing/Drawing.h"
#include "tests/support/Pixels.h"

#include <QtTest>

#include <vector>

using platform::Color;
using platform::Graphics;
using platform::RGB;

Q_DECLARE_METATYPE(Drawing::Tool)
Q_DECLARE_METATYPE(platform::Color)

namespace {

constexpr int kSide = 300;
const Color kWhite = RGB(255, 255, 255);
const Color kRed = RGB(255, 0, 0);
const Color kBlue = RGB(0, 0, 255);
const Color kStale = RGB(0, 255, 0);  // what the canvas shows where nothing has been drawn on it since

// A drawing on in-memory pictures: the canvas's surface, and the back buffer and undo copy the
// drawing makes, all 300 x 300 and white, drawing in red.
struct Desk {
    explicit Desk(RandomSource rnd = platform::Rnd)
        : drawing([this]() -> Graphics& { return canvas->graphics(); }, std::move(rnd))
    {
        drawing.open(kSide, kSide);
        drawing.Dcolor = kRed;
    }

    const QImage& onCanvas() const { return canvas->image(); }
    const QImage& backBuffer() const { return drawing.jpicture->image(); }
    // The canvas as it stands before a preview: none of it restored from the back buffer yet.
    void staleCanvas()
    {
        canvas->graphics().setForeColor(kStale);
        canvas->graphics().FillRect(0, 0, kSide, kSide);
    }
    void stroke(QPoint from, const QList<QPoint>& through, QPoint releaseAt)
    {
        drawing.press(from.x(), from.y());
        for (const QPoint p : through)
            drawing.drag(p.x(), p.y());
        drawing.release(releaseAt.x(), releaseAt.y());
    }

    platform::PicturePtr canvas = platform::NewPicture(kSide, kSide);
    Drawing drawing;
};

QRect inkOf(const QImage& image, Color colour)
{
    return inkBounds(image, image.rect(), [colour](Color c) { return c == colour; });
}

QRect inkOtherThan(const QImage& image, Color colour, const QRect& within)
{
    return inkBounds(image, within, [colour](Color c) { return c != colour; });
}

// Draws in the order given, then fails loudly rather than run past the script.
RandomSource scripted(std::vector<double> draws)
{
    return [draws = std::move(draws), next = size_t(0)]() mutable { return draws.at(next++); };
}

}  // namespace

// The drawing and its tools on the canvas, without a window: a press anchors and flips the pen, a
// drag previews on the canvas alone, a release commits to the canvas and the back buffer, and a move
// draws the pen's segments.
class DrawingTest : public QObject {
    Q_OBJECT
private slots:
    void releaseCommitsTheShape_data();
    void releaseCommitsTheShape();
    void dragPreviewsOnTheCanvasAlone_data();
    void dragPreviewsOnTheCanvasAlone();
    void earlierOutlinesStayWhiteUntilTheRelease_data();
    void earlierOutlinesStayWhiteUntilTheRelease();
    void penIsPutDownAndLiftedByPresses();
    void pressesWithoutAToolDrawNothing();
    void freeColourAddsTheRedToTheBlue_data();
    void freeColourAddsTheRedToTheBlue();
    void freeSizeRunsFromOneToFive_data();
    void freeSizeRunsFromOneToFive();
};

void DrawingTest::releaseCommitsTheShape_data()
{
    QTest::addColumn<Drawing::Tool>("tool");
    QTest::addColumn<int>("penSize");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QList<QPoint>>("drags");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QRect>("ink");

    const QList<QPoint> downRight{{90, 80}, {120, 100}};
    const QList<QPoint> upLeft{{60, 70}, {50, 60}};
    for (const auto& [tool, name] : {std::pair{Drawing::Rectangle, "Rectangle"}, std::pair{Drawing::Circle, "Circle"},
                                     std::pair{Drawing::FillRectangle, "FillRectangle"},
                                     std::pair{Drawing::FillCircle, "FillCircle"}}) {
        for (const int pen : {1, 4}) {
            // The pen widens the border inwards: the shape spans the box either way.
            QTest::addRow("%s pen %d dragged down and right", name, pen)
                << tool << pen << QPoint(50, 60) << downRight << QPoint(120, 100) << QRect(50, 60, 70, 40);
            QTest::addRow("%s pen %d dragged up and left", name, pen)
                << tool << pen << QPoint(120, 100) << upLeft << QPoint(50, 60) << QRect(50, 60, 70, 40);
        }
    }
    // A square pen whose corner follows the line.
    QTest::newRow("Line pen 1 dragged down and right")
        << Drawing::Line << 1 << QPoint(50, 60) << downRight << QPoint(120, 100) << QRect(50, 60, 71, 41);
    QTest::newRow("Line pen 1 dragged up and left")
        << Drawing::Line << 1 << QPoint(120, 100) << upLeft << QPoint(50, 60) << QRect(50, 60, 71, 41);
    QTest::newRow("Line pen 4 dragged down and right")
        << Drawing::Line << 4 << QPoint(50, 60) << downRight << QPoint(120, 100) << QRect(50, 60, 74, 44);
    QTest::newRow("Line pen 4 dragged up and left")
        << Drawing::Line << 4 << QPoint(120, 100) << upLeft << QPoint(50, 60) << QRect(50, 60, 74, 44);

    QTest::newRow("pressed before the canvas's corner, anchored at it")
        << Drawing::FillRectangle << 1 << QPoint(-5, -9) << QList<QPoint>{{20, 30}} << QPoint(20, 30)
        << QRect(0, 0, 20, 30);
    QTest::newRow("pressed past the right edge, held at the edge itself")
        << Drawing::FillRectangle << 1 << QPoint(350, 10) << QList<QPoint>{{280, 30}} << QPoint(280, 30)
        << QRect(280, 10, 20, 20);
    // The preview stops at the edge; the box runs to the release point, past it.
    QTest::newRow("box released outside the canvas")
        << Drawing::FillRectangle << 1 << QPoint(250, 260) << QList<QPoint>{{290, 290}, {400, 420}} << QPoint(400, 420)
        << QRect(250, 260, 50, 40);
    QTest::newRow("box runs to the release point, not the last drag point")
        << Drawing::FillRectangle << 1 << QPoint(50, 60) << QList<QPoint>{{90, 80}} << QPoint(120, 100)
        << QRect(50, 60, 70, 40);
    QTest::newRow("Line ends at the last drag point, not the release")
        << Drawing::Line << 1 << QPoint(50, 60) << downRight << QPoint(200, 220) << QRect(50, 60, 71, 41);
    QTest::newRow("Line dragged outside ends at the edge")
        << Drawing::Line << 1 << QPoint(250, 100) << QList<QPoint>{{500, 100}} << QPoint(500, 100)
        << QRect(250, 100, 50, 1);
    QTest::newRow("Line clicked is a dot")
        << Drawing::Line << 1 << QPoint(30, 40) << QList<QPoint>{} << QPoint(30, 40) << QRect(30, 40, 1, 1);
    QTest::newRow("Rectangle clicked is nothing")
        << Drawing::Rectangle << 1 << QPoint(30, 40) << QList<QPoint>{} << QPoint(30, 40) << QRect();
    // A first press puts the pen down, so its release draws the line to the last drag point.
    QTest::newRow("Pen clicked is a dot")
        << Drawing::Pen << 1 << QPoint(10, 10) << QList<QPoint>{} << QPoint(10, 10) << QRect(10, 10, 1, 1);
    QTest::newRow("Pen dragged is a line to the last drag point")
        << Drawing::Pen << 1 << QPoint(100, 100) << QList<QPoint>{{130, 100}, {150, 100}} << QPoint(150, 140)
        << QRect(100, 100, 51, 1);
    QTest::newRow("no tool draws nothing")
        << Drawing::NoTool << 1 << QPoint(50, 60) << downRight << QPoint(120, 100) << QRect();
}

void DrawingTest::releaseCommitsTheShape()
{
    QFETCH(Drawing::Tool, tool);
    QFETCH(int, penSize);
    QFETCH(QPoint, pressAt);
    QFETCH(QList<QPoint>, drags);
    QFETCH(QPoint, releaseAt);
    QFETCH(QRect, ink);

    Desk desk;
    desk.drawing.chooseTool(tool);
    desk.drawing.DSize = penSize;
    desk.stroke(pressAt, drags, releaseAt);

    QCOMPARE(inkOf(desk.backBuffer(), kRed), ink);
    QCOMPARE(inkOf(desk.backBuffer(), kBlue), QRect());  // no preview reached the back buffer
    QCOMPARE(desk.onCanvas(), desk.backBuffer());  // the whole canvas restored: no preview is left
    // Outlines leave their inside alone, pen-wide; filled shapes cover it.
    const bool box = tool != Drawing::Line && tool != Drawing::Pen;
    if (box && ink.width() > 2 * penSize && ink.height() > 2 * penSize) {
        const bool filled = tool == Drawing::FillRectangle || tool == Drawing::FillCircle;
        const int middle = ink.center().y();
        QCOMPARE(pixelAt(desk.backBuffer(), ink.center().x(), middle) == kRed, filled);
        QCOMPARE(pixelAt(desk.backBuffer(), ink.left() + penSize - 1, middle), kRed);
        QCOMPARE(pixelAt(desk.backBuffer(), ink.left() + penSize, middle) == kRed, filled);
    }
}

// The first drag after a press: the outline in blue on the canvas, over the back buffer restored in
// the rectangle the anchor and the drag point span, widened by the pen size to the right and
// downwards, and nowhere else; the back buffer is left as it was.
void DrawingTest::dragPreviewsOnTheCanvasAlone_data()
{
    QTest::addColumn<Drawing::Tool>("tool");
    QTest::addColumn<int>("penSize");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QRect>("preview");  // the blue outline's extent
    QTest::addColumn<QRect>("restored");

    for (const auto& [tool, name] : {std::pair{Drawing::Rectangle, "Rectangle"}, std::pair{Drawing::Circle, "Circle"},
                                     std::pair{Drawing::FillRectangle, "FillRectangle"},
                                     std::pair{Drawing::FillCircle, "FillCircle"}}) {
        for (const int pen : {1, 4}) {
            QTest::addRow("%s pen %d down and right", name, pen)
                << tool << pen << QPoint(50, 60) << QPoint(120, 100) << QRect(50, 60, 70, 40)
                << QRect(50, 60, 70 + pen, 40 + pen);
            QTest::addRow("%s pen %d up and left", name, pen)
                << tool << pen << QPoint(120, 100) << QPoint(50, 60) << QRect(50, 60, 70, 40)
                << QRect(50, 60, 70 + pen, 40 + pen);
        }
    }
    QTest::newRow("Line pen 1 down and right")
        << Drawing::Line << 1 << QPoint(50, 60) << QPoint(120, 100) << QRect(50, 60, 71, 41) << QRect(50, 60, 71, 41);
    QTest::newRow("Line pen 4 up and left")
        << Drawing::Line << 4 << QPoint(120, 100) << QPoint(50, 60) << QRect(50, 60, 74, 44) << QRect(50, 60, 74, 44);
    QTest::newRow("Line pen 3 up and right")
        << Drawing::Line << 3 << QPoint(50, 100) << QPoint(120, 60) << QRect(50, 60, 73, 43) << QRect(50, 60, 73, 43);
    QTest::newRow("Rectangle dragged past the right edge stops at it")
        << Drawing::Rectangle << 1 << QPoint(250, 250) << QPoint(400, 280) << QRect(250, 250, 50, 30)
        << QRect(250, 250, 50, 31);
    QTest::newRow("Pen draws no preview") << Drawing::Pen << 2 << QPoint(50, 60) << QPoint(120, 100) << QRect() << QRect();
    QTest::newRow("no tool draws no preview")
        << Drawing::NoTool << 2 << QPoint(50, 60) << QPoint(120, 100) << QRect() << QRect();
}

void DrawingTest::dragPreviewsOnTheCanvasAlone()
{
    QFETCH(Drawing::Tool, tool);
    QFETCH(int, penSize);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, dragTo);
    QFETCH(QRect, preview);
    QFETCH(QRect, restored);

    Desk desk;
    desk.drawing.chooseTool(tool);
    desk.drawing.DSize = penSize;
    desk.drawing.press(pressAt.x(), pressAt.y());
    desk.staleCanvas();
    desk.drawing.drag(dragTo.x(), dragTo.y());

    QCOMPARE(inkOf(desk.onCanvas(), kBlue), preview);
    QCOMPARE(inkOtherThan(desk.onCanvas(), kStale, desk.onCanvas().rect()), restored);
    QCOMPARE(inkOtherThan(desk.backBuffer(), kWhite, desk.backBuffer().rect()), QRect());
    // The filled tools preview as outlines too.
    if (preview.width() > 2 * penSize && tool != Drawing::Line)
        QCOMPARE(pixelAt(desk.onCanvas(), preview.center().x(), preview.center().y()), kWhite);
}

// Over drawn content, each drag erases the previous outline in white and restores only the new
// rectangle from the back buffer: a rectangle erases its previous outline again after the restore,
// so it stays white wholly; a line or an oval only outside the restored rectangle. The release
// restores the whole canvas.
void DrawingTest::earlierOutlinesStayWhiteUntilTheRelease_data()
{
    QTest::addColumn<Drawing::Tool>("tool");
    QTest::addColumn<bool>("whiteInsideTheRestore");
    QTest::newRow("Rectangle") << Drawing::Rectangle << true;
    QTest::newRow("FillRectangle") << Drawing::FillRectangle << true;
    QTest::newRow("Line") << Drawing::Line << false;
    QTest::newRow("Circle") << Drawing::Circle << false;
    QTest::newRow("FillCircle") << Drawing::FillCircle << false;
}

void DrawingTest::earlierOutlinesStayWhiteUntilTheRelease()
{
    QFETCH(Drawing::Tool, tool);
    QFETCH(bool, whiteInsideTheRestore);

    Desk desk;
    desk.drawing.backBuffer().setForeColor(kRed);
    desk.drawing.backBuffer().FillRect(0, 0, kSide, kSide);
    desk.drawing.refreshWholeCanvas();
    desk.drawing.Dcolor = RGB(0, 0, 0);
    desk.drawing.chooseTool(tool);
    desk.drawing.DSize = 1;

    desk.drawing.press(20, 20);
    desk.drawing.drag(80, 60);
    desk.drawing.drag(50, 40);
    const QRect restore = refreshArea(20, 20, 50, 40, 1);
    const QRect everywhere = desk.onCanvas().rect();
    QVERIFY(!inkBounds(desk.onCanvas(), everywhere, [](Color c) { return c == kWhite; })
                 .intersected(QRect(QPoint(restore.right() + 1, 0), everywhere.bottomRight()))
                 .isEmpty());
    QCOMPARE(!inkBounds(desk.onCanvas(), restore, [](Color c) { return c == kWhite; }).isEmpty(),
             whiteInsideTheRestore);
    QCOMPARE(inkOf(desk.backBuffer(), kWhite), QRect());

    desk.drawing.release(50, 40);
    QCOMPARE(desk.onCanvas(), desk.backBuffer());
    QCOMPARE(inkOf(desk.backBuffer(), kWhite), QRect());
    QCOMPARE(inkOf(desk.backBuffer(), kBlue), QRect());
}

void DrawingTest::penIsPutDownAndLiftedByPresses()
{
    Desk desk;
    Drawing& drawing = desk.drawing;
    const auto click = [&](int x, int y) {
        drawing.press(x, y);
        drawing.release(x, y);
    };
    drawing.chooseTool(Drawing::Pen);
    drawing.DSize = 1;

    // With the pen up, moves only carry the points along.
    drawing.move(5, 5);
    drawing.move(15, 5);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect());

    // A click puts it down, drawing the line from the press point to itself.
    click(10, 10);
    QVERIFY(drawing.MD);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect(10, 10, 1, 1));

    // Every move then draws a segment from the previous point, the press point first, on the canvas
    // and into the back buffer.
    drawing.move(40, 10);
    drawing.move(60, 10);
    drawing.move(60, 30);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect(10, 10, 51, 21));
    QCOMPARE(pixelAt(desk.backBuffer(), 25, 10), kRed);
    QCOMPARE(pixelAt(desk.backBuffer(), 50, 10), kRed);
    QCOMPARE(pixelAt(desk.backBuffer(), 60, 20), kRed);
    QCOMPARE(desk.onCanvas(), desk.backBuffer());

    // The next click lifts it and draws nothing; later moves draw nothing either.
    click(70, 30);
    QVERIFY(!drawing.MD);
    drawing.move(90, 30);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect(10, 10, 51, 21));

    // Undo gives the drawing as the lifting press found it: the stroke stays.
    drawing.undo(kSide, kSide);
    QCOMPARE(pixelAt(desk.backBuffer(), 50, 10), kRed);

    // Choosing the pen again leaves it up, and its first move starts afresh at the pointer: a click
    // and that move are not joined, and the move saves the drawing for Undo first.
    drawing.chooseTool(Drawing::Pen);
    QVERIFY(!drawing.MD && !drawing.FstClick);
    click(200, 200);
    drawing.move(230, 200);
    drawing.move(240, 200);
    QCOMPARE(pixelAt(desk.backBuffer(), 200, 200), kRed);
    QCOMPARE(pixelAt(desk.backBuffer(), 215, 200), kWhite);
    QCOMPARE(pixelAt(desk.backBuffer(), 235, 200), kRed);
    drawing.undo(kSide, kSide);
    QCOMPARE(pixelAt(desk.backBuffer(), 200, 200), kRed);
    QCOMPARE(pixelAt(desk.backBuffer(), 235, 200), kWhite);
}

// With no tool chosen a press still takes the undo copy and flips the pen, and a release restores
// the whole canvas from the back buffer.
void DrawingTest::pressesWithoutAToolDrawNothing()
{
    Desk desk;
    Drawing& drawing = desk.drawing;
    drawing.chooseTool(Drawing::FillRectangle);
    desk.stroke({10, 10}, {{40, 40}}, {40, 40});
    drawing.drawtools = Drawing::NoTool;
    const bool penWasDown = drawing.MD;
    drawing.press(100, 100);
    desk.staleCanvas();
    drawing.release(150, 150);
    QCOMPARE(drawing.MD, !penWasDown);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect(10, 10, 30, 30));
    QCOMPARE(desk.onCanvas(), desk.backBuffer());
    // The press took the undo copy, so Undo keeps the first shape.
    drawing.undo(kSide, kSide);
    QCOMPARE(inkOf(desk.backBuffer(), kRed), QRect(10, 10, 30, 30));
}

// The canvas's "Free" colour: red and green are Rnd x 255, and the blue is Rnd x 255 plus the red,
// so a blue past 255 is full blue.
void DrawingTest::freeColourAddsTheRedToTheBlue_data()
{
    QTest::addColumn<double>("redDraw");
    QTest::addColumn<double>("greenDraw");
    QTest::addColumn<double>("blueDraw");
    QTest::addColumn<Color>("colour");
    QTest::newRow("lowest draws: black") << 0.0 << 0.0 << 0.0 << RGB(0, 0, 0);
    QTest::newRow("no red: the blue alone") << 0.0 << 0.5 << 0.4 << RGB(0, 127, 102);
    QTest::newRow("the blue adds the red") << 0.5 << 0.2 << 0.1 << RGB(127, 51, 152);
    QTest::newRow("a blue past 255 is full") << 0.9 << 0.0 << 0.9 << RGB(229, 0, 255);
    QTest::newRow("highest draws, truncated") << 0.999 << 0.999 << 0.0 << RGB(254, 254, 254);
}

void DrawingTest::freeColourAddsTheRedToTheBlue()
{
    QFETCH(double, redDraw);
    QFETCH(double, greenDraw);
    QFETCH(double, blueDraw);
    QFETCH(Color, colour);
    Desk desk(scripted({redDraw, greenDraw, blueDraw}));
    desk.drawing.pickFreeColour();
    QCOMPARE(desk.drawing.Dcolor, colour);
}

// The canvas's "Free" size: Int(Rnd x 5 + 1), toward zero, so 1 to 5 and never 0 or 6.
void DrawingTest::freeSizeRunsFromOneToFive_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<int>("size");
    QTest::newRow("lowest draw") << 0.0 << 1;
    QTest::newRow("just below a fifth") << 0.1999 << 1;
    QTest::newRow("a fifth") << 0.2 << 2;
    QTest::newRow("half") << 0.5 << 3;
    QTest::newRow("just below four fifths") << 0.7999 << 4;
    QTest::newRow("highest draw") << 0.99999 << 5;
}

void DrawingTest::freeSizeRunsFromOneToFive()
{
    QFETCH(double, draw);
    QFETCH(int, size);
    Desk desk(scripted({draw}));
    desk.drawing.pickFreeSize();
    QCOMPARE(desk.drawing.DSize, size);
}

QTEST_GUILESS_MAIN(DrawingTest)
#include "tst_drawing.moc"
