#pragma once

#include "drawing/PointPatterns.h"
#include "platform/System.h"

#include <QImage>
#include <QRect>

#include <vector>

// One point a pattern put.
struct Put {
    int x;
    int y;
    platform::Color colour;
    bool windowOnly;
};

// A pattern target that keeps every put in order, and paints them into two images of its size (the
// window's surface and the back buffer, both white to begin with) as the drawing window's would.
class PatternRecorder : public PatternTarget {
public:
    PatternRecorder(int width, int height)
        : window(width, height, QImage::Format_RGB32)
        , backBuffer(width, height, QImage::Format_RGB32)
    {
        window.fill(Qt::white);
        backBuffer.fill(Qt::white);
    }

    int width() const override { return window.width(); }
    int height() const override { return window.height(); }
    void put(int x, int y, platform::Color c) override
    {
        puts.push_back({x, y, c, false});
        paint(window, x, y, c);
        paint(backBuffer, x, y, c);
    }
    void putOnWindow(int x, int y, platform::Color c) override
    {
        puts.push_back({x, y, c, true});
        paint(window, x, y, c);
    }

    std::vector<Put> puts;
    QImage window;
    QImage backBuffer;

private:
    static void paint(QImage& image, int x, int y, platform::Color c)
    {
        if (image.rect().contains(x, y))
            image.setPixel(x, y, 0xff000000u | c.rgb);
    }
};

// One press of a pattern with the program's random source, seeded, counting its draws.
struct RecordedPress {
    PatternRecorder target;
    int draws = 0;

    using Draw = void (*)(int, PatternTarget&, const RandomSource&);
    RecordedPress(Draw draw, int number, int width = 300, int height = 300, std::uint64_t seed = 1)
        : target(width, height)
    {
        platform::setRandomSeedForTesting(seed);
        draw(number, target, [this] {
            ++draws;
            return platform::Rnd();
        });
    }

    const std::vector<Put>& puts() const { return target.puts; }
};

// The first draws that a press with the given seed makes.
inline std::vector<double> firstDraws(int count, std::uint64_t seed = 1)
{
    platform::setRandomSeedForTesting(seed);
    std::vector<double> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(platform::Rnd());
    return draws;
}

inline int countPixels(const QImage& image, platform::Color c)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xffffff) == c.rgb;
    }
    return count;
}

// The smallest rectangle that holds every point put.
inline QRect extent(const std::vector<Put>& puts)
{
    QRect bounds;
    for (const Put& p : puts)
        bounds |= QRect(p.x, p.y, 1, 1);
    return bounds;
}
