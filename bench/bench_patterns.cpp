// A press of each point pattern of the drawing tool's palette, timed on a 300 x 300 drawing.
//   bench_patterns [runs]
// "press" is what a press of the button costs in the drawing tool: the undo copy, the pattern
// written into the window's surface and the back buffer, and the screen brought up to date. The
// reference runs the same pattern, from the same random numbers, into two bare pixel arrays: the
// arithmetic and the pixel writes alone. The goal is a press of the largest pattern (Generator 5
// or 9: 198,000 points on each surface) under 200 ms. The next line times the largest pattern
// through the one-pixel setter of both surfaces, each pixel reported to the window as it is set;
// then the largest press on a 2000 x 2000 drawing, where the one update covers the whole drawing.
#include "bench/BenchSupport.h"
#include "drawing/DrawingWindows.h"
#include "drawing/PointPatterns.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "shell/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Two bare pixel arrays of the drawing's size, written word by word: the least a press can cost.
class ImageTarget : public PatternTarget {
public:
    ImageTarget(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_window(std::size_t(width) * height, 0xffffffffu)
        , m_backBuffer(std::size_t(width) * height, 0xffffffffu)
    {
    }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void put(int x, int y, platform::Color c) override
    {
        if (inside(x, y)) {
            m_window[std::size_t(y) * m_width + x] = 0xff000000u | c.rgb;
            m_backBuffer[std::size_t(y) * m_width + x] = 0xff000000u | c.rgb;
        }
    }
    void putOnWindow(int x, int y, platform::Color c) override
    {
        if (inside(x, y))
            m_window[std::size_t(y) * m_width + x] = 0xff000000u | c.rgb;
    }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_window;
    std::vector<std::uint32_t> m_backBuffer;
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

// Presses of the button with the pen size chosen in the palette, each followed by the repaint that
// shows the points, and Undo.
double timePress(platform::PushButton* button, int number, int runs)
{
    ToolWindow::instance().SizeMenu->chooseRow(number - 1);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        platform::setRandomSeedForTesting(run + 1);
        QElapsedTimer timer;
        timer.start();
        button->Push();
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        DrawWindow::instance()._EditUndo_Action();
        QCoreApplication::processEvents();
    }
    return bench::median(times);
}

// The largest pattern through the one-pixel setter of the drawing window and of the back buffer.
double timeOnePixelAtATime(int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        DrawWindow& drawing = DrawWindow::instance();
        OnePixelAtATime target(drawing, drawing.drawing().picture());
        platform::setRandomSeedForTesting(run + 1);
        QElapsedTimer timer;
        timer.start();
        drawGeneratorPattern(9, target, platform::Rnd);
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        drawing._EditUndo_Action();
        QCoreApplication::processEvents();
    }
    return bench::median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir folder;
    platform::setApplicationFolderForTesting(folder.path());
    _Startup();
    SizeWindow::instance().PushButton1->Push();  // the drawing tool at 300 x 300
    QCoreApplication::processEvents();
    ToolWindow& palette = ToolWindow::instance();

    std::printf("%-14s %12s %12s %7s   (medians of %d runs, 300 x 300)\n", "pattern", "press ms", "reference ms",
                "ratio", runs);
    double largest = 0;
    for (const auto& [button, draw] : {std::pair{palette.Auto, Draw(drawAutoPattern)},
                                       std::pair{palette.Generator, Draw(drawGeneratorPattern)}}) {
        for (int number = 1; number <= 10; ++number) {
            const double press = timePress(button, number, runs);
            const double reference = timeReference(draw, number, runs);
            std::printf("%-9s %4d %12.1f %12.1f %7.2f\n", qPrintable(button->Caption()), number, press, reference,
                        press / reference);
            if (button == palette.Generator && number == 9)
                largest = press;
        }
    }
    std::printf("\nlargest press (Generator 9, 2 x 198,000 points): %.1f ms, goal under 200 ms: %s\n", largest,
                largest < 200 ? "met" : "NOT MET");
    const double slow = timeOnePixelAtATime(std::min(runs, 3));
    std::printf("the same one pixel at a time through the surfaces: %.1f ms (%.1f x the press)\n", slow,
                slow / largest);

    // The points spread over the whole drawing, so the one update covers all of it.
    SizeWindow::instance().WidthField->setText(QStringLiteral("2000"));
    SizeWindow::instance().HeightField->setText(QStringLiteral("2000"));
    SizeWindow::instance().PushButton1->Push();
    QCoreApplication::processEvents();
    const double large = timePress(palette.Generator, 9, runs);
    std::printf("the largest press on a 2000 x 2000 drawing: %.1f ms (%.1f x on 300 x 300)\n", large, large / largest);
    return 0;
}
