// A press of each point pattern of the drawing tool's palette, timed on a 300 x 300 drawing.
//   bench_patterns [runs]
// "press" is what a button press costs: the pattern written into the window's surface and the back
// buffer, and the screen brought up to date once. The reference runs the same pattern, with the same
// random numbers, into two bare images: the arithmetic and the pixel writes alone. The goal is a press
// of the largest pattern (Generator 5 or 9: 198,000 points on each surface) under 200 ms.
// The last line times the largest pattern through the one-pixel setter, every pixel reported to the
// window as it is set: what writing through the surfaces pixel by pixel would cost.
#include "bench/BenchSupport.h"
#include "drawing/PointPatterns.h"
#include "platform/Picture.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Two bare images of the drawing's size.
class ImageTarget : public PatternTarget {
public:
    ImageTarget(int width, int height)
        : m_window(width, height, QImage::Format_ARGB32_Premultiplied)
        , m_backBuffer(width, height, QImage::Format_ARGB32_Premultiplied)
    {
    }
    int width() const override { return m_window.width(); }
    int height() const override { return m_window.height(); }
    void put(int x, int y, platform::Color c) override
    {
        putOnWindow(x, y, c);
        if (m_backBuffer.rect().contains(x, y))
            m_backBuffer.setPixel(x, y, 0xff000000u | c.rgb);
    }
    void putOnWindow(int x, int y, platform::Color c) override
    {
        if (m_window.rect().contains(x, y))
            m_window.setPixel(x, y, 0xff000000u | c.rgb);
    }

private:
    QImage m_window;
    QImage m_backBuffer;
};

// Both surfaces through Graphics::setPixel, one call per pixel.
class OnePixelAtATime : public PatternTarget {
public:
    OnePixelAtATime(platform::Window& window, platform::Picture& backBuffer)
        : m_window(window)
        , m_backBuffer(backBuffer)
    {
    }
    int width() const override { return m_window.Width(); }
    int height() const override { return m_window.Height(); }
    void put(int x, int y, platform::Color c) override
    {
        m_window.graphics().setPixel(x, y, c);
        m_backBuffer.graphics().setPixel(x, y, c);
    }
    void putOnWindow(int x, int y, platform::Color c) override { m_window.graphics().setPixel(x, y, c); }

private:
    platform::Window& m_window;
    platform::Picture& m_backBuffer;
};

using Draw = void (*)(int, PatternTarget&, const RandomSource&);

double timeReference(Draw draw, int number, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        ImageTarget target(300, 300);
        platform::setRandomSeedForTesting(run + 1);
        QElapsedTimer timer;
        timer.start();
        draw(number, target, platform::Rnd);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bench::median(times);
}

platform::WindowLayout drawingLayout()
{
    platform::WindowLayout layout;
    layout.title = QStringLiteral("Lumo-Draw");
    layout.backColor = platform::RGB(255, 255, 255);
    return layout;
}

// A drawing window and its back buffer, fresh for every run; the clock runs from the press until
// the screen shows the points.
template <class Target>
double timeOnWindow(Draw draw, int number, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        platform::Window window(drawingLayout());
        window.openAndShow();
        const platform::PicturePtr backBuffer = platform::NewPicture(300, 300);
        QCoreApplication::processEvents();
        platform::setRandomSeedForTesting(run + 1);
        QElapsedTimer timer;
        timer.start();
        {
            Target target(window, *backBuffer);
            draw(number, target, platform::Rnd);
        }
        QCoreApplication::processEvents();  // the repaint that shows the points
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bench::median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    std::printf("%-14s %12s %12s %7s   (medians of %d runs, 300 x 300)\n", "pattern", "press ms", "reference ms",
                "ratio", runs);
    for (const auto& [name, draw] : {std::pair{"Auto", Draw(drawAutoPattern)}, std::pair{"Generator", Draw(drawGeneratorPattern)}}) {
        for (int number = 1; number <= 10; ++number) {
            const double press = timeOnWindow<PatternSurfaces>(draw, number, runs);
            const double reference = timeReference(draw, number, runs);
            std::printf("%-9s %4d %12.1f %12.1f %7.2f\n", name, number, press, reference, press / reference);
        }
    }
    const double largest = timeOnWindow<PatternSurfaces>(drawGeneratorPattern, 9, runs);
    std::printf("\nlargest press (Generator 9, 2 x 198,000 points): %.1f ms, goal under 200 ms: %s\n", largest,
                largest < 200 ? "met" : "NOT MET");
    const double slow = timeOnWindow<OnePixelAtATime>(drawGeneratorPattern, 9, std::min(runs, 3));
    std::printf("the same one pixel at a time through the surfaces: %.1f ms (%.1f x the press)\n", slow, slow / largest);
    return 0;
}
