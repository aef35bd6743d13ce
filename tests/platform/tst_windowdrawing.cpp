#include "platform/Controls.h"
#include "platform/Picture.h"
#include "tests/support/TestWindow.h"

#include <QtTest>

using platform::Color;
using platform::RGB;

// Drawing in windows: canvases that let the window show through, drawing straight on the window,
// the stretched backdrop, and timers that end with their window.
class WindowDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void canvasWithoutBackdropShowsTheWindowBeneath();
    void drawingStraightOnTheWindowLastsUntilRefresh();
    void canvasSurfaceShowsAtOnceWithoutPaint();
    void windowDrawingLandsOnACanvasSurface();
    void stretchedBackdropFillsTheWindow();
    void timersEndWithTheirWindow();
};

namespace {

platform::WindowLayout layout(int width, int height)
{
    platform::WindowLayout l;
    l.title = QStringLiteral("test");
    l.width = width;
    l.height = height;
    l.backColor = RGB(64, 0, 0);
    return l;
}

platform::PicturePtr solid(int width, int height, Color color)
{
    auto p = platform::Picture::create(width, height);
    p->graphics().setForeColor(color);
    p->graphics().FillRect(0, 0, width, height);
    return p;
}

}  // namespace

void WindowDrawingTest::canvasWithoutBackdropShowsTheWindowBeneath()
{
    TestWindow window(layout(80, 80));
    window.setBackdrop(solid(10, 10, RGB(0, 255, 0)));
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {0, 0, 60, 60});
    canvas->onPaint = [](platform::Graphics& g) {
        g.setForeColor(RGB(0, 0, 255));
        g.FillRect(20, 20, 5, 5);
    };
    window.openAndShow();

    QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 5, 5), RGB(0, 255, 0));   // the window's backdrop, through the canvas
    QCOMPARE(pixelAt(shown, 40, 40), RGB(64, 0, 0));  // the window's colour, through the canvas
    QCOMPARE(pixelAt(shown, 22, 22), RGB(0, 0, 255)); // the canvas's own drawing

    // A canvas backdrop is drawn at the canvas's corner, beneath its Paint; elsewhere the canvas
    // stays transparent.
    canvas->setBackdrop(solid(30, 30, RGB(255, 255, 0)));
    shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 5, 5), RGB(255, 255, 0));
    QCOMPARE(pixelAt(shown, 22, 22), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 40, 40), RGB(64, 0, 0));
}

void WindowDrawingTest::drawingStraightOnTheWindowLastsUntilRefresh()
{
    TestWindow window(layout(100, 60));
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {0, 0, 100, 60});
    canvas->setBackdrop(solid(100, 60, RGB(255, 255, 255)));
    window.openAndShow();

    // The colour set through one request for the surface holds for a fill through the next.
    window.graphics().setForeColor(RGB(221, 34, 53));
    window.graphics().FillOval(20, 20, 60, 10);

    QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 50, 25), RGB(221, 34, 53));  // above the canvas
    QCOMPARE(pixelAt(shown, 50, 40), RGB(255, 255, 255));

    window.Refresh();
    shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 50, 25), RGB(255, 255, 255));
}

void WindowDrawingTest::canvasSurfaceShowsAtOnceWithoutPaint()
{
    TestWindow window(layout(100, 80));
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {10, 10, 80, 60});
    int paints = 0;
    canvas->onPaint = [&](platform::Graphics& g) {
        ++paints;
        canvas->graphics().setForeColor(RGB(255, 255, 255));
        canvas->graphics().FillRect(0, 0, 80, 60);
    };
    window.openAndShow();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);

    // Drawn outside Paint: shown at once, and the canvas does not paint again for it.
    canvas->graphics().setForeColor(RGB(0, 0, 255));
    canvas->graphics().FillRect(5, 5, 10, 10);
    QCoreApplication::processEvents();
    QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 20, 20), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 40, 40), RGB(255, 255, 255));
    QCOMPARE(paints, 1);

    // A refresh or a new size paints it again.
    canvas->Refresh();
    shown = grabClient(window);
    QCOMPARE(paints, 2);
    QCOMPARE(pixelAt(shown, 20, 20), RGB(255, 255, 255));
    canvas->setWidth(90);
    grabClient(window);
    QCOMPARE(paints, 3);
    QCOMPARE(canvas->graphics().Width(), 90);
}

void WindowDrawingTest::windowDrawingLandsOnACanvasSurface()
{
    TestWindow window(layout(100, 80));
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {0, 0, 60, 80});
    canvas->graphics().setForeColor(RGB(255, 255, 255));
    canvas->graphics().FillRect(0, 0, 60, 80);
    window.openAndShow();

    // Half over the canvas, half over the bare window.
    window.graphics().setForeColor(RGB(221, 34, 53));
    window.graphics().FillRect(40, 10, 40, 20);
    QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 50, 20), RGB(221, 34, 53));
    QCOMPARE(pixelAt(shown, 70, 20), RGB(221, 34, 53));
    QCOMPARE(canvas->graphics().pixel(50, 20), RGB(221, 34, 53));

    // The canvas's later drawing covers it, as it would on a screen.
    canvas->graphics().setForeColor(RGB(0, 0, 255));
    canvas->graphics().FillRect(45, 15, 5, 5);
    shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 47, 17), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 55, 20), RGB(221, 34, 53));

    // Single pixels take the same road.
    window.graphics().setPixel(5, 70, RGB(0, 255, 0));
    QCOMPARE(canvas->graphics().pixel(5, 70), RGB(0, 255, 0));
    QCOMPARE(pixelAt(grabClient(window), 5, 70), RGB(0, 255, 0));
}

void WindowDrawingTest::stretchedBackdropFillsTheWindow()
{
    auto quarters = platform::Picture::create(2, 2);
    quarters->graphics().setPixel(0, 0, RGB(255, 0, 0));
    quarters->graphics().setPixel(1, 0, RGB(0, 255, 0));
    quarters->graphics().setPixel(0, 1, RGB(0, 0, 255));
    quarters->graphics().setPixel(1, 1, RGB(255, 255, 0));

    TestWindow window(layout(120, 80));
    window.paint = [&window](platform::Graphics& g) { window.PaintStretchedBackdrop(g); };
    window.setBackdrop(quarters);
    window.openAndShow();

    const QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 59, 39), RGB(255, 0, 0));
    QCOMPARE(pixelAt(shown, 60, 39), RGB(0, 255, 0));
    QCOMPARE(pixelAt(shown, 59, 40), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 119, 79), RGB(255, 255, 0));
}

void WindowDrawingTest::timersEndWithTheirWindow()
{
    auto* window = new TestWindow(layout(50, 50));
    auto* repeating = new platform::Timer(window, QStringLiteral("Timer1"), 1000, platform::Timer::Multiple);
    auto* once = new platform::Timer(window, QStringLiteral("Timer2"), 1000, platform::Timer::Single);
    int fired = 0;
    once->onAction = [&fired] { ++fired; };
    window->openAndShow();
    QVERIFY(repeating->isRunning());

    once->fire();
    QCOMPARE(fired, 1);
    QCOMPARE(once->mode(), platform::Timer::Off);

    QPointer<platform::Timer> watched = repeating;
    window->Close();
    QVERIFY(!watched->isRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

QTEST_MAIN(WindowDrawingTest)
#include "tst_windowdrawing.moc"
