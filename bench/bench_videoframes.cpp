// Converting decoded movie frames to pictures, as the movie player does at every frame, timed against
// Qt's own conversion (on the processor under the offscreen platform) as the reference.
//   bench_videoframes [runs]
#include "bench/BenchSupport.h"
#include "platform/media/VideoFrameImage.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A YUV 4:2:0 frame with a gradient in every plane, so no conversion can take a shortcut.
QVideoFrame gradientFrame(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        const int rows = plane == 0 ? size.height() : size.height() / 2;
        for (int row = 0; row < rows; ++row) {
            uchar* line = frame.bits(plane) + static_cast<qsizetype>(row) * frame.bytesPerLine(plane);
            for (int x = 0; x < frame.bytesPerLine(plane); ++x)
                line[x] = static_cast<uchar>((x + row + 64 * plane) & 0xff);
        }
    }
    frame.unmap();
    return frame;
}

// Each run converts a frame of its own: a frame keeps the picture Qt converted it to.
double medianMilliseconds(int runs, QSize size, const std::function<QImage(const QVideoFrame&)>& convert)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const QVideoFrame frame = gradientFrame(size);
        QElapsedTimer timer;
        timer.start();
        const QImage image = convert(frame);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (image.isNull())
            return -1;
    }
    return bench::median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    for (const QSize size : {QSize(320, 240), QSize(1280, 720), QSize(1920, 1080)}) {
        const double ours = medianMilliseconds(runs, size, [](const QVideoFrame& f) { return media::videoFrameImage(f); });
        const double qts = medianMilliseconds(runs, size, [](const QVideoFrame& f) { return f.toImage(); });
        std::printf("%4d x %-4d  player %6.2f ms  Qt's toImage %6.2f ms  ratio %.2f  (median of %d)\n",
                    size.width(), size.height(), ours, qts, ours / qts, runs);
    }
    return 0;
}
