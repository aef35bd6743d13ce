#include "platform/media/VideoFrameImage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>

using Format = QVideoFrameFormat;

// The movie player's conversion of decoded frames to pictures: each pixel layout and each colour
// matrix and range, against pixels encoded as the video standards define them.
class VideoFramesTest : public QObject {
    Q_OBJECT
private slots:
    void yuvLayouts_data();
    void yuvLayouts();
    void rgbLayouts_data();
    void rgbLayouts();
};

// Luma weights Kr and Kb of ITU-R BT.601, BT.709 and BT.2020; Kg = 1 - Kr - Kb.
struct LumaWeights {
    double kr;
    double kb;
};
Q_DECLARE_METATYPE(LumaWeights)

namespace {

constexpr LumaWeights kBt601{0.299, 0.114};
constexpr LumaWeights kBt709{0.2126, 0.0722};
constexpr LumaWeights kBt2020{0.2627, 0.0593};

struct YCbCr {
    uchar y;
    uchar cb;
    uchar cr;
};

uchar quantised(double v)
{
    return static_cast<uchar>(std::clamp(std::lround(v), 0L, 255L));
}

// The encoding a decoder undoes: E'Y = Kr R + Kg G + Kb B, E'Cb = (B - E'Y) / (2 (1 - Kb)) and
// E'Cr = (R - E'Y) / (2 (1 - Kr)), with R, G, B from 0 to 1; then 16 + 219 E'Y and 128 + 224 E'C in
// video range, 255 E'Y and 128 + 255 E'C in full range.
YCbCr encode(QRgb rgb, LumaWeights w, bool fullRange)
{
    const double r = qRed(rgb) / 255.0;
    const double g = qGreen(rgb) / 255.0;
    const double b = qBlue(rgb) / 255.0;
    const double y = w.kr * r + (1 - w.kr - w.kb) * g + w.kb * b;
    const double cb = (b - y) / (2 * (1 - w.kb));
    const double cr = (r - y) / (2 * (1 - w.kr));
    if (fullRange)
        return {quantised(255 * y), quantised(128 + 255 * cb), quantised(128 + 255 * cr)};
    return {quantised(16 + 219 * y), quantised(128 + 224 * cb), quantised(128 + 224 * cr)};
}

// Colours of 2 x 2 blocks, one chroma sample each, row by row and over again: the primaries and
// their mixes, black, white, a grey and a colour of no extreme.
constexpr std::array<QRgb, 10> kColours{
    0xff000000, 0xffffffff, 0xff808080, 0xffff0000, 0xff00ff00,
    0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff, 0xffc87832,
};

QRgb colourAt(int x, int y, int width)
{
    const int blocksAcross = (width + 1) / 2;
    return kColours[((y / 2) * blocksAcross + x / 2) % kColours.size()];
}

uchar* sample(QVideoFrame& frame, int plane, int x, int y)
{
    return frame.bits(plane) + static_cast<qsizetype>(y) * frame.bytesPerLine(plane) + x;
}

// A frame in one of the 4:2:0 layouts, each holding the colours above in its own arrangement of
// planes: YUV420P is Y, Cb, Cr; YV12 is Y, Cr, Cb; NV12 is Y, then Cb and Cr interleaved; NV21 is
// Y, then Cr and Cb interleaved.
QVideoFrame yuvFrame(Format::PixelFormat layout, QSize size, Format::ColorSpace space, Format::ColorRange range,
                     LumaWeights encodedWith)
{
    Format format(size, layout);
    format.setColorSpace(space);
    format.setColorRange(range);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const bool full = range == Format::ColorRange_Full;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const YCbCr c = encode(colourAt(x, y, size.width()), encodedWith, full);
            *sample(frame, 0, x, y) = c.y;
            if (x % 2 || y % 2)
                continue;
            const int cx = x / 2;
            const int cy = y / 2;
            switch (layout) {
            case Format::Format_YUV420P:
                *sample(frame, 1, cx, cy) = c.cb;
                *sample(frame, 2, cx, cy) = c.cr;
                break;
            case Format::Format_YV12:
                *sample(frame, 1, cx, cy) = c.cr;
                *sample(frame, 2, cx, cy) = c.cb;
                break;
            case Format::Format_NV12:
                *sample(frame, 1, 2 * cx, cy) = c.cb;
                *sample(frame, 1, 2 * cx + 1, cy) = c.cr;
                break;
            case Format::Format_NV21:
                *sample(frame, 1, 2 * cx, cy) = c.cr;
                *sample(frame, 1, 2 * cx + 1, cy) = c.cb;
                break;
            default:
                break;
            }
        }
    }
    frame.unmap();
    return frame;
}

// The first pixel of the picture further than the tolerance from the colour it was made from, as
// "x,y: got #rrggbb, want #rrggbb"; empty when every pixel is near enough. Black, grey and white
// carry no chroma and come back exactly.
QString firstWrongPixel(const QImage& image, QSize size, int tolerance)
{
    if (image.size() != size)
        return QStringLiteral("picture of %1 x %2").arg(image.width()).arg(image.height());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            const QRgb want = colourAt(x, y, size.width());
            const bool neutral = qRed(want) == qGreen(want) && qGreen(want) == qBlue(want);
            const int allowed = neutral ? 0 : tolerance;
            if (std::abs(qRed(got) - qRed(want)) > allowed || std::abs(qGreen(got) - qGreen(want)) > allowed
                || std::abs(qBlue(got) - qBlue(want)) > allowed) {
                return QStringLiteral("%1,%2: got %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(got).name(), QColor(want).name());
            }
        }
    }
    return {};
}

// Y, Cb and Cr are whole steps, so a colour comes back only near where it started: within one for
// the colours above in every matrix and range. A wrong matrix, range or plane order moves them by
// tens; sums rounded down rather than to the nearest by two.
constexpr int kTolerance = 1;

}  // namespace

void VideoFramesTest::yuvLayouts_data()
{
    QTest::addColumn<Format::PixelFormat>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Format::ColorSpace>("space");
    QTest::addColumn<Format::ColorRange>("range");
    QTest::addColumn<LumaWeights>("encodedWith");

    const struct {
        Format::PixelFormat layout;
        const char* name;
    } layouts[] = {
        {Format::Format_YUV420P, "YUV420P"},
        {Format::Format_YV12, "YV12"},
        {Format::Format_NV12, "NV12"},
        {Format::Format_NV21, "NV21"},
    };
    const struct {
        Format::ColorSpace space;
        LumaWeights weights;
        const char* name;
    } matrices[] = {
        {Format::ColorSpace_BT601, kBt601, "BT.601"},
        {Format::ColorSpace_BT709, kBt709, "BT.709"},
        {Format::ColorSpace_BT2020, kBt2020, "BT.2020"},
    };
    const struct {
        Format::ColorRange range;
        const char* name;
    } ranges[] = {
        {Format::ColorRange_Video, "video range"},
        {Format::ColorRange_Full, "full range"},
    };
    // Nine blocks across and four down: each row of blocks starts one colour further on, so a chroma
    // sample read from a wrong row or column shows a wrong colour.
    const QSize size(18, 8);
    for (const auto& layout : layouts) {
        for (const auto& matrix : matrices) {
            for (const auto& range : ranges) {
                QTest::addRow("%s %s %s", layout.name, matrix.name, range.name)
                    << layout.layout << size << matrix.space << range.range << matrix.weights;
            }
        }
    }
    // A frame that names no colour space or range: video range, and the matrix of its kind of
    // video, told by its height.
    QTest::newRow("unnamed matrix below 720 lines: BT.601")
        << Format::Format_YUV420P << QSize(64, 718) << Format::ColorSpace_Undefined << Format::ColorRange_Unknown
        << kBt601;
    QTest::newRow("unnamed matrix from 720 lines: BT.709")
        << Format::Format_NV12 << QSize(64, 720) << Format::ColorSpace_Undefined << Format::ColorRange_Unknown
        << kBt709;
    // An odd last column has a chroma sample of its own.
    QTest::newRow("odd width") << Format::Format_NV21 << QSize(21, 6) << Format::ColorSpace_BT709
                               << Format::ColorRange_Video << kBt709;
}

void VideoFramesTest::yuvLayouts()
{
    QFETCH(Format::PixelFormat, layout);
    QFETCH(QSize, size);
    QFETCH(Format::ColorSpace, space);
    QFETCH(Format::ColorRange, range);
    QFETCH(LumaWeights, encodedWith);

    const QVideoFrame frame = yuvFrame(layout, size, space, range, encodedWith);
    QVERIFY(frame.isValid());
    const QString wrong = firstWrongPixel(media::videoFrameImage(frame), size, kTolerance);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void VideoFramesTest::rgbLayouts_data()
{
    QTest::addColumn<Format::PixelFormat>("layout");
    QTest::addColumn<QByteArray>("order");  // the bytes of one pixel in memory, by channel

    // Each named by its bytes in memory, first to last.
    QTest::newRow("BGRA8888") << Format::Format_BGRA8888 << QByteArray("BGRA");
    QTest::newRow("BGRX8888") << Format::Format_BGRX8888 << QByteArray("BGRX");
    QTest::newRow("RGBA8888") << Format::Format_RGBA8888 << QByteArray("RGBA");
    QTest::newRow("RGBX8888") << Format::Format_RGBX8888 << QByteArray("RGBX");
    QTest::newRow("ARGB8888") << Format::Format_ARGB8888 << QByteArray("ARGB");
    QTest::newRow("XRGB8888") << Format::Format_XRGB8888 << QByteArray("XRGB");
    QTest::newRow("ABGR8888") << Format::Format_ABGR8888 << QByteArray("ABGR");
    QTest::newRow("XBGR8888") << Format::Format_XBGR8888 << QByteArray("XBGR");
}

void VideoFramesTest::rgbLayouts()
{
    QFETCH(Format::PixelFormat, layout);
    QFETCH(QByteArray, order);

    const QSize size(10, 4);
    QVideoFrame frame(Format(size, layout));
    QVERIFY(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = colourAt(x, y, size.width());
            uchar* pixel = sample(frame, 0, 4 * x, y);
            for (int i = 0; i < 4; ++i) {
                const char channel = order[i];
                pixel[i] = channel == 'R' ? qRed(c) : channel == 'G' ? qGreen(c) : channel == 'B' ? qBlue(c) : 0xff;
            }
        }
    }
    frame.unmap();

    const QString wrong = firstWrongPixel(media::videoFrameImage(frame), size, 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_MAIN(VideoFramesTest)
#include "tst_videoframes.moc"
