/*
 * Checks drawing by Graphics onto Picture surfaces by reading the pixels back. inkBounds gives the
 * box of non-white pixels, mirroredBothWays checks that a shape is symmetric, and pngChunk builds
 * hand-made PNG bytes for Picture::open's refusals. Each test makes its own pictures and compares
 * exact pixels for shape extents, per-surface state, text, unblended lines, wide pens, off-surface
 * writes, scaled copies, save and reopen, the areas a memory surface reports, and the reasons
 * given for unreadable files.
 */
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestFiles.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using platform::Color;
using platform::Picture;
using platform::RGB;

// Drawing on pictures: pixel-exact shapes, state that stays with the surface, text from its baseline
// and scaled picture copies; pictures read from files, large ones included.
class GraphicsTest : public QObject {
    Q_OBJECT
private slots:
    void ovalsStayInTheirBox_data();
    void ovalsStayInTheirBox();
    void stateStaysWithTheSurface();
    void textStandsOnItsBaseline();
    void linesAreNotAntialiased();
    void widePensSweepTheirSquare_data();
    void widePensSweepTheirSquare();
    void pixelsOutsideTheSurfaceAreIgnored();
    void picturesCopyScaledAndUnscaled();
    void picturesOpenAndSave();
    void boxesGivenBackwardsSpanTheSamePixels_data();
    void boxesGivenBackwardsSpanTheSamePixels();
    void aLineToItsStartIsThePensDot();
    void memorySurfacesTellWhatTheyTouched();
    void picturesAboveQtsOwnLimitOpen();
    void unreadablePicturesSayWhy_data();
    void unreadablePicturesSayWhy();
};

namespace {

// New pictures start white, as the empty ink box of a fresh picture shows, so every pixel that is
// not white counts as drawn.
const Color kWhite = RGB(255, 255, 255);

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(Picture& p)
{
    // The result is an empty rectangle when no pixel is inked.
    return inkBounds(p.image(), p.image().rect(), [](Color c) { return c != kWhite; });
}

// A PNG file's chunk: length, type, data and the CRC-32 of type and data.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    // The CRC covers the type and the data, but not the length.
    const QByteArray covered = type + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : covered) {
        crc ^= static_cast<uchar>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, which is the byte order PNG uses. The length
    // counts the data alone.
    out << static_cast<quint32>(data.size());
    out.writeRawData(covered.constData(), static_cast<int>(covered.size()));
    out << ~crc;
    return chunk;
}

// The start of a PNG file whose header claims a million pixels each way (4 TB at 32 bits a pixel),
// as a damaged or hostile file may.
QByteArray pngClaimingAMillionSquared()
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // The width and height are each one million, followed by five one-byte header fields, which
    // makes 13 bytes of header data.
    out << quint32(1000000) << quint32(1000000) << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    // The 16 zero bytes of image data are far too few, so any answer that quotes the size must
    // come from the header alone.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray(16, '\0'));
}

bool mirroredBothWays(Picture& p, const QRect& box)
{
    auto& g = p.graphics();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            // Mirrors across the box's centre lines using inclusive edges. For the box
            // (7,9,15,19), left is 7 and right is 21, so x = 8 pairs with 20.
            const int mx = box.left() + box.right() - x;
            const int my = box.top() + box.bottom() - y;
            if (g.pixel(x, y) != g.pixel(mx, y) || g.pixel(x, y) != g.pixel(x, my))
                return false;
        }
    }
    return true;
}

}  // namespace

void GraphicsTest::ovalsStayInTheirBox_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pen");
    QTest::newRow("filled eye 15x19") << true << 15 << 19 << 1;
    QTest::newRow("filled wide 60x10") << true << 60 << 10 << 1;
    QTest::newRow("filled one pixel") << true << 1 << 1 << 1;
    QTest::newRow("outline dial 100x100") << false << 100 << 100 << 1;
    QTest::newRow("outline 10x6") << false << 10 << 6 << 1;
    QTest::newRow("outline thick pen 18x19") << false << 18 << 19 << 3;
}

void GraphicsTest::ovalsStayInTheirBox()
{
    QFETCH(bool, filled);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pen);
    // The 20 spare pixels keep the shape clear of the picture's edges: 7 on the left and 13 on the
    // right.
    auto picture = Picture::create(width + 20, height + 20);
    auto& g = picture->graphics();
    g.setPenWidth(pen);
    g.setPenHeight(pen);
    const QRect box(7, 9, width, height);
    if (filled)
        g.FillOval(box.x(), box.y(), width, height);
    else
        g.DrawOval(box.x(), box.y(), width, height);

    // The ink touches all four sides of the box and never leaves it, so the pen of an outline is
    // drawn inside the box, including the 3-pixel one.
    QCOMPARE(inkBounds(*picture), box);
    QVERIFY(mirroredBothWays(*picture, box));
    const QPoint centre = box.center();
    if (filled)
        QCOMPARE(g.pixel(centre.x(), centre.y()), RGB(0, 0, 0));
    else if (width > 2 * pen + 2)
        QCOMPARE(g.pixel(centre.x(), centre.y()), kWhite);
}

void GraphicsTest::stateStaysWithTheSurface()
{
    auto picture = Picture::create(10, 10);
    picture->graphics().setForeColor(RGB(221, 34, 53));
    // A later use of the same surface draws in the colour set before.
    picture->graphics().FillRect(0, 0, 2, 2);
    // The colour set in one call to graphics() is still in force in the next call.
    QCOMPARE(picture->graphics().pixel(1, 1), RGB(221, 34, 53));

    // Another surface keeps its own state.
    auto other = Picture::create(10, 10);
    other->graphics().FillRect(0, 0, 2, 2);
    QCOMPARE(other->graphics().pixel(1, 1), RGB(0, 0, 0));
}

void GraphicsTest::textStandsOnItsBaseline()
{
    auto picture = Picture::create(80, 40);
    auto& g = picture->graphics();
    g.setTextSize(14);
    g.DrawString(QStringLiteral("HEH"), 5, 30);
    const QRect ink = inkBounds(*picture);
    QVERIFY(!ink.isEmpty());
    // Capitals stand just above the baseline (the Japanese faces leave a pixel or two below
    // their Latin letters) and rise no higher than the size.
    QVERIFY2(ink.bottom() < 30 && ink.bottom() >= 26, qPrintable(QString::number(ink.bottom())));
    QVERIFY(ink.top() >= 30 - 14);
    // The first letter starts at x = 5 or within 2 pixels to its right.
    QVERIFY(ink.left() >= 5 && ink.left() <= 7);
}

void GraphicsTest::linesAreNotAntialiased()
{
    auto picture = Picture::create(30, 30);
    auto& g = picture->graphics();
    g.setForeColor(RGB(255, 128, 64));
    g.DrawLine(2, 3, 25, 17);
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const Color c = g.pixel(x, y);
            // Any colour other than white or the pen's colour would be a blend of the two.
            QVERIFY2(c == kWhite || c == RGB(255, 128, 64), qPrintable(QStringLiteral("blended pixel at %1,%2").arg(x).arg(y)));
            inked += c == kWhite ? 0 : 1;
        }
    }
    // The line runs 23 pixels across and 14 down, so it steps by column: x from 2 to 25 is 24
    // columns with one pixel each.
    QCOMPARE(inked, 24);  // one pixel per column, both ends included
    QCOMPARE(g.pixel(2, 3), RGB(255, 128, 64));
    QCOMPARE(g.pixel(25, 17), RGB(255, 128, 64));
}

void GraphicsTest::widePensSweepTheirSquare_data()
{
    QTest::addColumn<QLine>("line");
    QTest::addColumn<int>("pen");
    // All four lines cover x from 2 to 25 and y from 3 to 17, drawn in each direction.
    QTest::newRow("down to the right") << QLine(2, 3, 25, 17) << 2;
    QTest::newRow("up to the right") << QLine(2, 17, 25, 3) << 2;
    QTest::newRow("down to the left") << QLine(25, 3, 2, 17) << 3;
    QTest::newRow("up to the left") << QLine(25, 17, 2, 3) << 3;
}

void GraphicsTest::widePensSweepTheirSquare()
{
    QFETCH(QLine, line);
    QFETCH(int, pen);
    auto picture = Picture::create(40, 40);
    auto& g = picture->graphics();
    g.setPenWidth(pen);
    g.setPenHeight(pen);
    g.DrawLine(line.x1(), line.y1(), line.x2(), line.y2());
    // The square at each end, and no gap along the way: a shallow line is at least the pen high in
    // every column it crosses.
    const int left = std::min(line.x1(), line.x2());
    // The pen's square extends right and down from each point. With a 3-pixel pen, right is 25 + 2
    // = 27 and the bottom is 17 + 2 = 19.
    const int right = std::max(line.x1(), line.x2()) + pen - 1;
    // The top is always 3, because that is each line's smallest y and the square never extends
    // upwards.
    QCOMPARE(inkBounds(*picture), QRect(QPoint(left, 3), QPoint(right, 17 + pen - 1)));
    for (int x = left; x <= right; ++x) {
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            inked += g.pixel(x, y) == kWhite ? 0 : 1;
        QVERIFY2(inked >= pen, qPrintable(QStringLiteral("column %1 has %2 pixels").arg(x).arg(inked)));
    }
}

void GraphicsTest::pixelsOutsideTheSurfaceAreIgnored()
{
    auto picture = Picture::create(4, 4);
    auto& g = picture->graphics();
    // Writes off the surface are ignored, even at coordinates far outside it.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(4, 0), QPoint(0, 4), QPoint(100000, -100000)})
        g.setPixel(p.x(), p.y(), RGB(255, 0, 0));
    QVERIFY(inkBounds(*picture).isEmpty());
    g.setPixel(3, 3, RGB(255, 0, 0));
    QCOMPARE(g.pixel(3, 3), RGB(255, 0, 0));
    // Reading off the surface gives a default Color, not white.
    QCOMPARE(g.pixel(-1, 0), Color{});
}

void GraphicsTest::picturesCopyScaledAndUnscaled()
{
    // A 2x2 picture: red, green / blue, white.
    auto source = Picture::create(2, 2);
    source->graphics().setPixel(0, 0, RGB(255, 0, 0));
    source->graphics().setPixel(1, 0, RGB(0, 255, 0));
    // The pixel at (1, 1) keeps the white it had from creation.
    source->graphics().setPixel(0, 1, RGB(0, 0, 255));

    auto target = Picture::create(20, 20);
    auto& g = target->graphics();
    g.DrawPicture(source, 0, 0);
    QCOMPARE(g.pixel(1, 0), RGB(0, 255, 0));
    QCOMPARE(g.pixel(2, 0), kWhite);

    // Stretched 2x2 -> 10x6 from (5, 10): each source pixel becomes a 5x3 block, no blending.
    g.DrawPicture(source, 5, 10, 10, 6, 0, 0, 2, 2);
    QCOMPARE(g.pixel(5, 10), RGB(255, 0, 0));
    // Red fills x 5 to 9 and y 10 to 12, so (9, 12) is the last red pixel, and one step right or
    // down reaches green or blue.
    QCOMPARE(g.pixel(9, 12), RGB(255, 0, 0));
    QCOMPARE(g.pixel(10, 12), RGB(0, 255, 0));
    QCOMPARE(g.pixel(9, 13), RGB(0, 0, 255));
    QCOMPARE(g.pixel(14, 15), kWhite);
    QCOMPARE(g.pixel(15, 15), kWhite);  // outside the destination

    // A source rectangle: only the blue pixel, scaled to 3x3.
    g.DrawPicture(source, 0, 17, 3, 3, 0, 1, 1, 1);
    // The blue source pixel becomes a 3x3 block at (0, 17), so (2, 19) is its far corner.
    QCOMPARE(g.pixel(2, 19), RGB(0, 0, 255));
}

void GraphicsTest::picturesOpenAndSave()
{
    QTemporaryDir dir;
    const QString notAPicture = dir.filePath(QStringLiteral("notes.JPG"));
    writeFileBytes(notAPicture, "plain text, not a picture");
    // A file named as a photo but holding text opens as no picture, and so does a missing file.
    QVERIFY(Picture::open(notAPicture) == nullptr);
    QVERIFY(Picture::open(dir.filePath(QStringLiteral("missing.png"))) == nullptr);

    auto picture = Picture::create(3, 2);
    picture->graphics().setPixel(2, 1, RGB(10, 200, 30));
    const QString saved = dir.filePath(QStringLiteral("saved.bmp"));
    QVERIFY(picture->save(saved));
    auto back = Picture::open(saved);
    QVERIFY(back);
    QCOMPARE(back->Width(), 3);
    // Saving and reopening keep the exact colour of a single pixel.
    QCOMPARE(back->graphics().pixel(2, 1), RGB(10, 200, 30));
    // Saving into a folder that does not exist returns false.
    QVERIFY(!picture->save(dir.filePath(QStringLiteral("no/such/folder/x.bmp"))));
}

void GraphicsTest::boxesGivenBackwardsSpanTheSamePixels_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QSize>("signedSize");
    QTest::addColumn<QRect>("box");
    // A negative width or height counts back from the corner. For example, x 40 with width -25
    // covers x 15 to 39, the same as QRect(15, 10, 25, 20).
    QTest::newRow("outline leftwards") << 0 << QPoint(40, 10) << QSize(-25, 20) << QRect(15, 10, 25, 20);
    QTest::newRow("filled upwards") << 1 << QPoint(10, 40) << QSize(25, -20) << QRect(10, 20, 25, 20);
    QTest::newRow("outline oval both ways") << 2 << QPoint(40, 40) << QSize(-25, -20) << QRect(15, 20, 25, 20);
    QTest::newRow("filled oval both ways") << 3 << QPoint(40, 40) << QSize(-25, -20) << QRect(15, 20, 25, 20);
}

void GraphicsTest::boxesGivenBackwardsSpanTheSamePixels()
{
    QFETCH(int, shape);
    QFETCH(QPoint, corner);
    QFETCH(QSize, signedSize);
    QFETCH(QRect, box);
    const auto draw = [shape](Picture& p, int x, int y, int w, int h) {
        auto& g = p.graphics();
        // Every shape uses a 2-pixel pen, so the outlines test the pen's side of the box as well.
        g.setPenWidth(2);
        g.setPenHeight(2);
        switch (shape) {
        case 0: g.DrawRect(x, y, w, h); break;
        case 1: g.FillRect(x, y, w, h); break;
        case 2: g.DrawOval(x, y, w, h); break;
        default: g.FillOval(x, y, w, h); break;
        }
    };
    auto backwards = Picture::create(50, 50);
    draw(*backwards, corner.x(), corner.y(), signedSize.width(), signedSize.height());
    auto forwards = Picture::create(50, 50);
    draw(*forwards, box.x(), box.y(), box.width(), box.height());
    QCOMPARE(inkBounds(*backwards), box);
    // The whole images match, not just their extents.
    QVERIFY(backwards->image() == forwards->image());

    // A width or height of 0 draws nothing.
    auto flat = Picture::create(50, 50);
    // A zero width draws nothing, even when combined with a negative height.
    draw(*flat, 10, 10, 0, -20);
    QVERIFY(inkBounds(*flat).isEmpty());
}

void GraphicsTest::aLineToItsStartIsThePensDot()
{
    auto picture = Picture::create(20, 20);
    auto& g = picture->graphics();
    g.DrawLine(3, 4, 3, 4);
    // With the default pen, a line to its own start inks just that one pixel.
    QCOMPARE(inkBounds(*picture), QRect(3, 4, 1, 1));
    g.setPenWidth(3);
    g.setPenHeight(2);
    g.DrawLine(10, 10, 10, 10);
    // A 3x2 pen at (10, 10) covers x 10 to 12 and y 10 to 11. Together with the earlier dot at (3,
    // 4), that gives this box.
    QCOMPARE(inkBounds(*picture), QRect(QPoint(3, 4), QPoint(12, 11)));
}

void GraphicsTest::memorySurfacesTellWhatTheyTouched()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    platform::GraphicsState state;
    QList<QRect> told;
    // The Graphics draws into the caller's image, keeps its state in the given GraphicsState, and
    // calls the function with each area it changed.
    platform::Graphics g(&image, &state, [&told](const QRect& area) { told << area; });
    g.FillRect(30, 20, 20, 20);  // runs off the surface: only its part on it is told
    g.setPixel(1, 2, RGB(1, 2, 3));
    g.setPixel(45, 2, RGB(1, 2, 3));  // off the surface: nothing
    g.DrawLine(5, 5, 2, 9);
    QCOMPARE(told.size(), 3);
    // The 20x20 fill from (30, 20) is clipped to the 40x30 image, so the reported area is 10x10.
    QCOMPARE(told[0], QRect(30, 20, 10, 10));
    QCOMPARE(told[1], QRect(1, 2, 1, 1));
    // The line covers x 2 to 5 and y 5 to 9, and the reported area must hold at least that.
    QVERIFY(told[2].contains(QRect(QPoint(2, 5), QPoint(5, 9))));
}

void GraphicsTest::picturesAboveQtsOwnLimitOpen()
{
    // One row more than 128 MB at 32 bits a pixel, where Qt stops decoding by itself: a photo of
    // 34 megapixels, red on the left half and blue on the right.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        // At 4 bytes a pixel, a row of 8192 pixels is 32768 bytes, and 4097 rows are 134,250,496
        // bytes, one row more than the 134,217,728 bytes of 128 MB.
        QImage photo(8192, 4097, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QPainter(&photo).fillRect(0, 0, 4096, 4097, Qt::red);
        // The inner scope frees the large image before the file is opened again.
        QVERIFY(photo.save(path, "JPG"));
    }
    QString why;
    const auto picture = Picture::open(path, &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->Width(), 8192);
    QCOMPARE(picture->Height(), 4097);
    const QColor left = picture->image().pixelColor(100, 4000);
    const QColor right = picture->image().pixelColor(8100, 100);
    // JPEG is lossy, so the colours are checked against thresholds rather than for exact values.
    QVERIFY(left.red() > 200 && left.blue() < 60);
    QVERIFY(right.blue() > 200 && right.red() < 60);
}

void GraphicsTest::unreadablePicturesSayWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Every string contains the empty string, so this row only requires that some reason is given.
    QTest::newRow("text named as a photo") << "notes.JPG" << QByteArray("plain text, not a picture") << "";
    QTest::newRow("header larger than memory: refused before decoding")
        << "huge.png" << pngClaimingAMillionSquared() << "1000000 x 1000000 pixels";
}

void GraphicsTest::unreadablePicturesSayWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFileBytes(path, content);
    QString why;
    QVERIFY(Picture::open(path, &why) == nullptr);
    QVERIFY(!why.isEmpty());
    QVERIFY2(why.contains(reason), qPrintable(why));
}

QTEST_MAIN(GraphicsTest)
#include "tst_graphics.moc"
