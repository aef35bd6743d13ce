#include "accessories/CanvasWindow.h"
#include "shell/App.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DropSimulator.h"
#include "tests/support/TestWindow.h"

#include <QMimeData>
#include <QtTest>

using namespace drawingtest;
using platform::RGB;

// The drawing window: its pictures and the room it makes, the canvas repainted from the back
// buffer, one step of undo, and new sizes.
class DrawWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensBesideAClosedViewerAndClosesWithIt();
    void refreshAreaIsSpannedByTheTwoPoints_data();
    void refreshAreaIsSpannedByTheTwoPoints();
    void canvasRepaintsFromTheBackBuffer();
    void undoCopiesOneStepBack();
    void undoRunsFromTheMenuAndItsKey();
    void newSizeStartsANewDrawing();
    void sizeTooLargeKeepsTheDrawing();
};

void DrawWindowTest::opensBesideAClosedViewerAndClosesWithIt()
{
    AppFixture fixture;
    App& app = fixture.app();
    DrawWindow& window = DrawWindow::instance();
    QVERIFY(app.DrawWin);
    QVERIFY(!app.CanWin && !CanvasWindow::existing());
    QCOMPARE(window.Title(), QStringLiteral("Lumo-Draw"));
    QCOMPARE(QSize(window.Width(), window.Height()), QSize(300, 300));
    const platform::Bounds canvas = window.RealCanvas->bounds();
    QCOMPARE(QRect(canvas.left, canvas.top, canvas.width, canvas.height), QRect(0, 0, 300, 300));
    const Drawing& drawing = window.drawing();
    QCOMPARE(drawing.jpicture->image().size(), QSize(300, 300));
    QCOMPARE(drawing.kpicture->image().size(), QSize(300, 300));
    QCOMPARE(drawing.DSize, 2);
    QCOMPARE(drawing.Dcolor, RGB(0, 0, 0));
    QVERIFY(!drawing.MD && !drawing.FstClick);
    QCOMPARE(drawing.drawtools, 0);

    // A dropped picture is taken and changes nothing.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(simulateDrop(window, QPoint(20, 20), *pictureMimeData(red)));
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());

    // Closing shows the viewer again, and closes no palette that was not open.
    window.Close();
    QVERIFY(!app.DrawWin);
    QVERIFY(app.CanWin && CanvasWindow::existing());
    QVERIFY(!ToolWindow::existing());

    DrawWindow::instance();
    ToolWindow::instance();
    DrawWindow::instance().Close();
    QVERIFY(!ToolWindow::existing());
}

void DrawWindowTest::refreshAreaIsSpannedByTheTwoPoints_data()
{
    QTest::addColumn<QRect>("points");  // (x1, y1) and (x2, y2) as the two corners given
    QTest::addColumn<int>("penSize");
    QTest::addColumn<QRect>("area");
    QTest::newRow("second point first") << QRect(QPoint(10, 20), QPoint(4, 8)) << 2 << QRect(4, 8, 8, 14);
    QTest::newRow("first point first") << QRect(QPoint(4, 8), QPoint(10, 20)) << 2 << QRect(4, 8, 8, 14);
    QTest::newRow("equal x gives a strip the pen wide") << QRect(QPoint(7, 3), QPoint(7, 30)) << 3 << QRect(7, 3, 3, 30);
    QTest::newRow("equal x with pen 0 gives nothing") << QRect(QPoint(7, 3), QPoint(7, 30)) << 0 << QRect(7, 3, 0, 27);
    QTest::newRow("whole 300 canvas with pen 2") << QRect(QPoint(0, 0), QPoint(300, 300)) << 2 << QRect(0, 0, 302, 302);
}

void DrawWindowTest::refreshAreaIsSpannedByTheTwoPoints()
{
    QFETCH(QRect, points);
    QFETCH(int, penSize);
    QFETCH(QRect, area);
    // QRect(QPoint, QPoint) keeps the corners as given, so left() and right() are the two x's.
    QCOMPARE(refreshArea(points.left(), points.top(), points.right(), points.bottom(), penSize), area);
}

void DrawWindowTest::canvasRepaintsFromTheBackBuffer()
{
    AppFixture fixture;
    DrawWindow& window = DrawWindow::instance();
    platform::Graphics& buffer = window.drawing().jpicture->graphics();
    buffer.setForeColor(kRed);
    buffer.FillRect(40, 50, 20, 10);

    // Drawing into the back buffer alone shows once the canvas repaints.
    window.Refresh();
    QCOMPARE(pixelAt(grabClient(window), 45, 55), kRed);
    QVERIFY(canvasShowsBackBuffer());

    // A preview left on the canvas goes when the mouse leaves it.
    window.RealCanvas->graphics().setForeColor(kBlue);
    window.RealCanvas->graphics().FillRect(100, 100, 30, 30);
    QCOMPARE(pixelAt(grabClient(window), 110, 110), kBlue);
    leave();
    QCOMPARE(pixelAt(grabClient(window), 110, 110), kWhite);
    QVERIFY(canvasShowsBackBuffer());
}

void DrawWindowTest::undoCopiesOneStepBack()
{
    AppFixture fixture;
    DrawWindow& window = openDrawing();
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);

    // Undo right after opening draws the fresh undo copy.
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kWhite), QRect(0, 0, 300, 300));

    // Edit, Undo, edit, Undo: the second Undo gives the drawing as the first one left it.
    stroke({10, 10}, {{50, 50}});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 40, 40));
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());
    stroke({100, 100}, {{120, 130}});
    stroke({200, 200}, {{220, 230}});
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(100, 100, 20, 30));
    QVERIFY(canvasShowsBackBuffer());

    // Undo copies and does not swap: twice is once.
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(100, 100, 20, 30));
}

void DrawWindowTest::undoRunsFromTheMenuAndItsKey()
{
    AppFixture fixture;
    openDrawing();
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);

    stroke({10, 10}, {{50, 50}});
    QVERIFY(AppFixture::choose(QStringLiteral("EditUndo")));
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());

    stroke({10, 10}, {{50, 50}});
    QTest::keyClick(DrawWindow::instance().frameWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());

    // With the palette in front the item is not enabled: the palette claims no Undo.
    ToolWindow::instance().Show();
    QVERIFY(!AppFixture::choose(QStringLiteral("EditUndo")));
    QVERIFY(!ToolWindow::instance()._EditUndo_Action());
}

void DrawWindowTest::newSizeStartsANewDrawing()
{
    AppFixture fixture;
    DrawWindow& window = openDrawing();
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke({10, 10}, {{50, 50}});
    stroke({60, 60}, {{70, 70}});

    window.setWidth(400);
    QCOMPARE(window.drawing().jpicture->image().size(), QSize(400, 300));
    QCOMPARE(window.drawing().kpicture->image().size(), QSize(400, 300));
    QCOMPARE(window.RealCanvas->Width(), 400);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());
    // The undo copy went with the drawing.
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());

    // The whole canvas still follows the back buffer at the new size.
    stroke({350, 250}, {{390, 290}});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(350, 250, 40, 40));
    QCOMPARE(pixelAt(grabClient(window), 380, 280), kRed);
}

void DrawWindowTest::sizeTooLargeKeepsTheDrawing()
{
    AppFixture fixture;
    DrawWindow& window = openDrawing(QStringLiteral("9000"));
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke({10, 10}, {{50, 50}});

    window.setHeight(9000);
    QCOMPARE(fixture.dialogs().messages.size(), 1);
    QVERIFY2(fixture.dialogs().messages.first().contains(QStringLiteral("9000 x 9000")),
             qPrintable(fixture.dialogs().messages.first()));
    QCOMPARE(QSize(window.Width(), window.Height()), QSize(9000, 300));
    QCOMPARE(window.RealCanvas->Height(), 300);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 40, 40));
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());
}

QTEST_MAIN(DrawWindowTest)
#include "tst_drawwindow.moc"
