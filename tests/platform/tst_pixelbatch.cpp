/*
 * Tests that a pixel batch sets single pixels on a surface, drops points outside it, and sends the
 * surface's change callback one report of the area it touched when the batch is destroyed. The
 * cases cover a picture's graphics, a bare image with a counting callback, a surface drawn through
 * a painter, and a shown window grabbed afterwards. Each batch sits in inner braces so that it
 * ends before anything is checked.
 */
#include "platform/Picture.h"
#include "platform/PixelBatch.h"
#include "tests/support/TestWindow.h"

#include <QPainter>
#include <QtTest>

using platform::Color;
using platform::RGB;

// Many single pixels in one go: straight into the surface's image, reported once when the batch ends.
class PixelBatchTest : public QObject {
    Q_OBJECT
private slots:
    void setsPixelsAndDropsThoseOutside();
    void reportsTheChangeOnceAtTheEnd();
    void surfacesDrawnThroughAPainterTakeEachPixel();
    void aWindowShowsTheBatchWhenItEnds();
};

void PixelBatchTest::setsPixelsAndDropsThoseOutside()
{
    const auto picture = platform::NewPicture(8, 4);
    {
        platform::PixelBatch batch(picture->graphics());
        batch.set(0, 0, RGB(1, 2, 3));
        batch.set(7, 3, RGB(250, 0, 9));
        // The five points lie just past each edge and the far corner: x or y of -1, x of 8 on the
        // 8-wide picture, y of 4 on the 4-high one.
        for (const QPoint outside : {QPoint(-1, 0), QPoint(0, -1), QPoint(8, 0), QPoint(0, 4), QPoint(8, 4)})
            batch.set(outside.x(), outside.y(), RGB(255, 0, 0));
    }
    // Counts pixels that are no longer white, so an outside point that landed anywhere on the
    // picture would push the count above two.
    int changed = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            changed += picture->graphics().pixel(x, y) != RGB(255, 255, 255);
    }
    QCOMPARE(changed, 2);
    QCOMPARE(picture->graphics().pixel(0, 0), RGB(1, 2, 3));
    QCOMPARE(picture->graphics().pixel(7, 3), RGB(250, 0, 9));
    QCOMPARE(qAlpha(picture->image().pixel(7, 3)), 255);
}

void PixelBatchTest::reportsTheChangeOnceAtTheEnd()
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    platform::GraphicsState state;
    int reports = 0;
    QRect reported;
    platform::Graphics surface(&image, &state, [&](const QRect& area) {
        ++reports;
        reported = area;
    });
    {
        platform::PixelBatch batch(surface);
        // Pixel i goes to column i % 50, row i / 50: i = 999 gives (49, 19), so the thousand
        // pixels fill rows 0 to 19 exactly.
        for (int i = 0; i < 1000; ++i)
            batch.set(i % 50, i / 50, RGB(0, 0, 255));
        QCOMPARE(reports, 0);
    }
    // The thousand sets arrive as one report.
    QCOMPARE(reports, 1);
    QCOMPARE(reported, QRect(0, 0, 50, 20));  // what the pixels set cover
    QCOMPARE(surface.pixel(49, 19), RGB(0, 0, 255));
    {
        // Nothing set on the surface (every pixel outside), nothing to report.
        platform::PixelBatch batch(surface);
        batch.set(50, 50, RGB(0, 0, 255));
    }
    QCOMPARE(reports, 1);
}

void PixelBatchTest::surfacesDrawnThroughAPainterTakeEachPixel()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The batch is declared after the painter, so it ends first, while the painter is still
        // active.
        QPainter painter(&image);
        platform::GraphicsState state;
        platform::Graphics surface(&painter, &state, 10, 10);
        platform::PixelBatch batch(surface);
        batch.set(3, 4, RGB(0, 128, 0));
        // An x of 10 is past the width of 10 given to the surface, so it is dropped and column 9
        // stays white.
        batch.set(10, 4, RGB(0, 128, 0));
    }
    QCOMPARE(pixelAt(image, 3, 4), RGB(0, 128, 0));
    QCOMPARE(pixelAt(image, 9, 4), RGB(255, 255, 255));
}

void PixelBatchTest::aWindowShowsTheBatchWhenItEnds()
{
    platform::WindowLayout layout;
    layout.title = QStringLiteral("test");
    layout.width = 120;
    layout.height = 90;
    layout.backColor = RGB(255, 255, 255);
    TestWindow window(layout);
    window.openAndShow();
    {
        platform::PixelBatch batch(window.graphics());
        // Runs a diagonal: x = 0 gives row 0, and x = 119 gives 119 * 90 / 120 = 89; column 60
        // gets row 45, which leaves (60, 10) as background.
        for (int x = 0; x < 120; ++x)
            batch.set(x, x * 90 / 120, RGB(200, 0, 100));
    }
    const QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 0, 0), RGB(200, 0, 100));
    QCOMPARE(pixelAt(shown, 119, 89), RGB(200, 0, 100));
    QCOMPARE(pixelAt(shown, 60, 10), RGB(255, 255, 255));
}

QTEST_MAIN(PixelBatchTest)
#include "tst_pixelbatch.moc"
