#include "platform/media/VideoFrameImage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>

namespace media {

namespace {

// The YCbCr to RGB matrix of a frame, in 16.16 fixed point, with its offsets.
struct YuvMatrix {
    int yScale;
    int yOffset;
    int crToR;
    int cbToG;
    int crToG;
    int cbToB;

    static YuvMatrix of(const QVideoFrameFormat& format)
    {
        // Luma weights of the colour space. A frame that does not say is taken as HD or SD video
        // usually is: BT.709 from 720 lines up, BT.601 below.
        double kr = 0.299;
        double kb = 0.114;
        switch (format.colorSpace()) {
        case QVideoFrameFormat::ColorSpace_BT709:
            kr = 0.2126;
            kb = 0.0722;
            break;
        case QVideoFrameFormat::ColorSpace_BT2020:
            kr = 0.2627;
            kb = 0.0593;
            break;
        case QVideoFrameFormat::ColorSpace_Undefined:
            if (format.frameHeight() >= 720) {
                kr = 0.2126;
                kb = 0.0722;
            }
            break;
        default:
            break;
        }
        const double kg = 1.0 - kr - kb;
        // Video range (the usual case) spreads luma over 16..235 and chroma over 16..240.
        const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
        const double yScale = full ? 1.0 : 255.0 / 219.0;
        const double cScale = full ? 1.0 : 255.0 / 224.0;
        const auto fixed = [](double v) { return static_cast<int>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
        return {
            fixed(yScale),
            full ? 0 : 16,
            fixed(2.0 * (1.0 - kr) * cScale),
            fixed(2.0 * kb * (1.0 - kb) / kg * cScale),
            fixed(2.0 * kr * (1.0 - kr) / kg * cScale),
            fixed(2.0 * (1.0 - kb) * cScale),
        };
    }
};

// Channel sums are 16.16 fixed point and stay within -384..639 for every matrix above; the table
// saturates them to 0..255 without a branch.
struct Saturate {
    uchar table[1024];
    Saturate()
    {
        for (int i = 0; i < 1024; ++i)
            table[i] = static_cast<uchar>(std::clamp(i - 384, 0, 255));
    }
};

inline std::uint32_t rgb(const Saturate& s, int r, int g, int b)
{
    return 0xff000000u | static_cast<std::uint32_t>(s.table[(r >> 16) + 384]) << 16
           | static_cast<std::uint32_t>(s.table[(g >> 16) + 384]) << 8 | s.table[(b >> 16) + 384];
}

// 4:2:0 frames: a full-size luma plane and chroma at half size each way, either in two planes
// (step 1) or interleaved in one (step 2).
struct Yuv420 {
    const uchar* y;
    int yStride;
    const uchar* cb;
    const uchar* cr;
    int cStride;
    int cStep;
};

QImage convertYuv420(const Yuv420& in, int width, int height, const YuvMatrix& m)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Each term of the matrix for every byte value, worked out once per frame instead of per pixel.
    int luma[256];
    int crToRed[256];
    int cbToGreen[256];
    int crToGreen[256];
    int cbToBlue[256];
    for (int v = 0; v < 256; ++v) {
        // Half a step added to luma, which is in every channel's sum, makes the shift that ends the
        // sum round to the nearest value rather than down: video-range white comes out as 255, not 254.
        luma[v] = (v - m.yOffset) * m.yScale + (1 << 15);
        crToRed[v] = m.crToR * (v - 128);
        cbToGreen[v] = m.cbToG * (v - 128);
        crToGreen[v] = m.crToG * (v - 128);
        cbToBlue[v] = m.cbToB * (v - 128);
    }

    static const Saturate saturate;
    for (int row = 0; row < height; ++row) {
        const uchar* y = in.y + static_cast<qsizetype>(row) * in.yStride;
        const uchar* cb = in.cb + static_cast<qsizetype>(row / 2) * in.cStride;
        const uchar* cr = in.cr + static_cast<qsizetype>(row / 2) * in.cStride;
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        // Two pixels share one chroma sample; an odd last column has it to itself.
        for (int x = 0; x < width; x += 2, cb += in.cStep, cr += in.cStep) {
            const int r = crToRed[*cr];
            const int g = cbToGreen[*cb] + crToGreen[*cr];
            const int b = cbToBlue[*cb];
            const int l0 = luma[y[x]];
            out[x] = rgb(saturate, l0 + r, l0 - g, l0 + b);
            if (x + 1 == width)
                break;
            const int l1 = luma[y[x + 1]];
            out[x + 1] = rgb(saturate, l1 + r, l1 - g, l1 + b);
        }
    }
    return image;
}

QImage convertMapped(const QVideoFrame& frame)
{
    const int width = frame.width();
    const int height = frame.height();
    const QVideoFrameFormat::PixelFormat pixels = frame.pixelFormat();

    const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(pixels);
    if (rgb != QImage::Format_Invalid) {
        // Already RGB: copied out of the decoder's buffer, which goes back to it after the unmap.
        const QImage mapped(frame.bits(0), width, height, frame.bytesPerLine(0), rgb);
        return rgb == QImage::Format_RGB32 ? mapped.copy() : mapped.convertToFormat(QImage::Format_RGB32);
    }

    const YuvMatrix matrix = YuvMatrix::of(frame.surfaceFormat());
    switch (pixels) {
    case QVideoFrameFormat::Format_YUV420P:
        return convertYuv420({frame.bits(0), frame.bytesPerLine(0), frame.bits(1), frame.bits(2), frame.bytesPerLine(1), 1},
                             width, height, matrix);
    case QVideoFrameFormat::Format_YV12:
        return convertYuv420({frame.bits(0), frame.bytesPerLine(0), frame.bits(2), frame.bits(1), frame.bytesPerLine(1), 1},
                             width, height, matrix);
    case QVideoFrameFormat::Format_NV12:
        return convertYuv420({frame.bits(0), frame.bytesPerLine(0), frame.bits(1), frame.bits(1) + 1, frame.bytesPerLine(1), 2},
                             width, height, matrix);
    case QVideoFrameFormat::Format_NV21:
        return convertYuv420({frame.bits(0), frame.bytesPerLine(0), frame.bits(1) + 1, frame.bits(1), frame.bytesPerLine(1), 2},
                             width, height, matrix);
    default:
        return {};
    }
}

}  // namespace

QImage videoFrameImage(const QVideoFrame& source)
{
    if (!source.isValid())
        return {};
    QVideoFrame frame(source);
    QImage image;
    if (frame.map(QVideoFrame::ReadOnly)) {
        image = convertMapped(frame);
        frame.unmap();
    }
    // Layouts decoders rarely give (packed 4:2:2, 16-bit planes, textures): Qt's own conversion.
    if (image.isNull())
        image = source.toImage();
    return image;
}

}  // namespace media
