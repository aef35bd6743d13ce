#include "drawing/PointPatterns.h"

#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/Window.h"

#include <cmath>
#include <cstdint>

using platform::Color;
using platform::RGB;

PatternSurfaces::PatternSurfaces(platform::Window& window, Drawing& drawing)
    : m_window(window)
    , m_onWindow(window.graphics())
    , m_onBackBuffer(drawing.backBuffer())
{
}

int PatternSurfaces::width() const
{
    return m_window.Width();
}

int PatternSurfaces::height() const
{
    return m_window.Height();
}

namespace {

// The platform's Double to Int32: toward zero, so a shrink lowers every positive coordinate by at
// least one, and a 0 / 0 of the scalings comes out as 0.
std::int32_t Int(double value)
{
    return platform::toInt32(value);
}

// A counted loop as the patterns are written: the counter starts at 1 and the pass runs while it is
// at most the bound; the background-task hook ends every pass. A step of 2 is a body that adds 1 to
// its own counter besides the loop's 1, so such a loop runs half the passes its bound suggests.
template <class Body>
void countedLoop(int bound, int step, Body body)
{
    for (int counter = 1; counter <= bound; counter += step) {
        body(counter);
        platform::Application::DoEvents();
    }
}

// The working state of one press, and the steps that the patterns of both buttons are built from.
// Every value that the patterns draw or compute goes through here in the order the steps are
// written, so that a seeded press always draws the same random numbers for the same points.
class Press {
public:
    Press(PatternTarget& target, const RandomSource& rnd)
        : m_target(target)
        , m_rnd(rnd)
    {
    }

    int x = 0;  // the current point
    int y = 0;

    double Rnd() { return m_rnd(); }
    // The draw comes first, then the size is read.
    int randomX() { const double draw = Rnd(); return Int(draw * m_target.width()); }
    int randomY() { const double draw = Rnd(); return Int(draw * m_target.height()); }
    int W() const { return m_target.width(); }
    int H() const { return m_target.height(); }

    // A colour component Int(Rnd x scale), and a colour of three, red drawn before green before blue.
    int component(double scale) { return Int(Rnd() * scale); }
    Color colour(double scale, double offset = 0)
    {
        const int red = Int(Rnd() * scale + offset);
        const int green = Int(Rnd() * scale + offset);
        const int blue = Int(Rnd() * scale + offset);
        return RGB(red, green, blue);
    }

    void randomPoint()
    {
        x = randomX();
        y = randomY();
    }
    void shrink(double k)
    {
        x = Int(x * k);
        y = Int(y * k);
    }
    void shrinkX(double k) { x = Int(x * k); }
    void shrinkY(double k) { y = Int(y * k); }
    // y follows the x just computed.
    void crossFold()
    {
        x = Int(x * std::abs(std::sin(y)));
        y = Int(y * std::abs(std::cos(x)));
    }
    void selfFold()
    {
        x = Int(x * std::abs(std::sin(x)));
        y = Int(y * std::abs(std::cos(y)));
    }
    void dampedSelfFold()
    {
        x = Int(x * std::abs(std::sin(x)) * 0.99);
        y = Int(y * std::abs(std::cos(y)) * 0.99);
    }

    void put(Color c) { m_target.put(x, y, c); }
    void putOnWindow(Color c) { m_target.putOnWindow(x, y, c); }

    // The cross fold, the self fold and the damped self fold, each followed by a put.
    void foldThreeTimes(Color c)
    {
        crossFold();
        put(c);
        selfFold();
        put(c);
        dampedSelfFold();
        put(c);
    }

private:
    PatternTarget& m_target;
    const RandomSource& m_rnd;
};

// ---------------------------------------------------------------------------------------------
// "Auto": 10,000 passes, each from the point the pass before left, drawn over the window's size.

struct AutoPress : Press {
    using Press::Press;
    Color base;  // RGB(a, b, c), the same for the whole press
    int a = 0;
    int b = 0;
    int c = 0;

    // A new dimmed colour: each base component times a draw.
    Color dimmed()
    {
        const int red = Int(a * Rnd());
        const int green = Int(b * Rnd());
        const int blue = Int(c * Rnd());
        return RGB(red, green, blue);
    }
    Color randomColour() { return colour(255); }
    Color lightColour() { return colour(128, 128); }
    Color midColour() { return colour(90, 88); }

    // Average with a random point over n.
    void average(double n)
    {
        double draw = Rnd();
        x = Int((draw * W() + x) / n);
        draw = Rnd();
        y = Int((draw * H() + y) / n);
    }
    // The two scalings divide by x + y summed as integers; where both are 0 the quotient is 0 / 0,
    // which the conversion makes 0.
    void crossScaling()
    {
        double draw = Rnd();
        x = Int(draw * y / static_cast<double>(x + y) * W());
        draw = Rnd();
        y = Int(draw * x / static_cast<double>(x + y) * H());
    }
    void straightScaling()
    {
        double draw = Rnd();
        x = Int(draw * x / static_cast<double>(x + y) * W());
        draw = Rnd();
        y = Int(draw * y / static_cast<double>(x + y) * H());
    }

    // 10,000 passes: the counter runs from 1 to 19,999 and each pass adds 1 at its start and 1 at
    // its end.
    template <class Body>
    void passes(Body body)
    {
        countedLoop(19999, 2, [&](int) { body(); });
    }

    // The five shrinks of patterns 6 and 8, each followed by a put, then the random point's put.
    void fiveShrinks(Color colour)
    {
        for (double k : {0.99, 0.98, 0.961, 0.923, 0.851}) {
            shrink(k);
            put(colour);
        }
        randomPoint();
        put(colour);
    }
};

void auto1(AutoPress& p)
{
    p.passes([&] {
        const Color dim = p.dimmed();
        p.randomPoint();
        p.put(p.base);
        p.foldThreeTimes(dim);
    });
}

void auto2(AutoPress& p)
{
    p.passes([&] {
        const Color dim = p.dimmed();
        p.randomPoint();
        p.put(dim);
        p.average(2);
        p.put(p.base);
        p.average(3);
        p.put(dim);
    });
}

// The random point of each pass goes on the window alone: the back buffer, and so a saved drawing
// and the canvas after a repaint, keeps only the two scaled points.
void auto3(AutoPress& p)
{
    p.passes([&] {
        const Color dim = p.dimmed();
        p.randomPoint();
        p.putOnWindow(dim);
        p.crossScaling();
        p.put(p.base);
        p.straightScaling();
        p.put(dim);
    });
}

void auto4(AutoPress& p)
{
    p.passes([&] {
        const Color dim = p.dimmed();
        p.shrink(0.999);
        p.put(p.base);
        p.shrink(0.999);
        p.put(dim);
        p.randomPoint();
        p.put(dim);
    });
}

void auto5(AutoPress& p)
{
    p.passes([&] {
        const Color dim = p.dimmed();
        p.shrink(0.99);
        p.put(p.base);
        p.randomPoint();
        p.put(dim);
    });
}

void auto6(AutoPress& p)
{
    p.passes([&] { p.fiveShrinks(p.midColour()); });
}

void auto7(AutoPress& p)
{
    const Color light = p.lightColour();
    const Color random = p.randomColour();
    p.passes([&] {
        p.shrink(0.99);
        p.put(random);
        p.randomPoint();
        p.put(light);
    });
}

void auto8(AutoPress& p)
{
    const Color mid = p.midColour();
    p.passes([&] { p.fiveShrinks(mid); });
}

// Each pass starts with a put where the pass before put its random point, so that pixel is
// overwritten at once: the last colour of a pass survives at one pixel only.
void auto9(AutoPress& p)
{
    const Color light = p.lightColour();
    const Color random = p.randomColour();
    p.passes([&] {
        p.put(random);
        p.shrink(0.9);
        p.put(random);
        p.shrinkY(0.9);
        p.put(random);
        p.shrinkX(0.9);
        p.put(random);
        p.randomPoint();
        p.put(light);
    });
}

void auto10(AutoPress& p)
{
    const Color light = p.lightColour();
    const Color random = p.randomColour();
    p.passes([&] {
        p.put(light);
        p.shrink(0.9);
        p.put(light);
        p.shrinkY(0.9);
        p.put(light);
        p.shrinkX(0.9);
        p.put(light);
        p.shrinkY(0.8);
        p.put(light);
        p.shrinkX(0.8);
        p.put(light);
        p.randomPoint();
        p.put(random);
    });
}

// ---------------------------------------------------------------------------------------------
// "Generator": nested counted loops; every working variable starts at 0, so the plot colour black.

struct GeneratorPress : Press {
    using Press::Press;
    int r = 0;  // the plot colour's components
    int g = 0;
    int b = 0;
    Color c;   // the plot colour
    Color c1;  // a second colour
    int A = 0;  // the colour limits
    int B = 0;
    int C = 0;

    void fade(double f)
    {
        r = Int(r * f);
        g = Int(g * f);
        b = Int(b * f);
        c = RGB(r, g, b);
    }
    void drawLimits()
    {
        A = component(256);
        B = component(256);
        C = component(256);
    }
    void drawComponents(double scale)
    {
        r = component(scale);
        g = component(scale);
        b = component(scale);
    }
    void drawLimitedComponents()
    {
        r = Int(Rnd() * A);
        g = Int(Rnd() * B);
        b = Int(Rnd() * C);
    }
    // Patterns 6 and 7: the random point in the colour of the components just drawn, then a streak
    // of 99 points, each faded by 0.999 and shrunk by the factor.
    void streakFromRandomPoint(double shrinkFactor)
    {
        randomPoint();
        c = RGB(r, g, b);
        put(c);
        countedLoop(99, 1, [&](int) {
            fade(0.999);
            shrink(shrinkFactor);
            put(c);
        });
    }
    // Patterns 2 to 4: 500 outer passes, each drawing components Int(Rnd x 255) and running 50 inner
    // passes; every inner pass opens with a colour of its own, c1, for its random dot.
    template <class Inner>
    void randomDotPasses(Inner inner)
    {
        countedLoop(999, 2, [&](int) {
            drawComponents(255);
            countedLoop(99, 2, [&](int) {
                c1 = colour(255);
                inner();
            });
        });
    }
    // Shrink by 0.99 and plot, then three times fade, shrink and plot: the inner pass of patterns
    // 5 and 9. The first plot is in the colour the pass before left.
    void shrinkAndFadeFourTimes()
    {
        shrink(0.99);
        put(c);
        for (int step = 0; step < 3; ++step) {
            fade(0.99);
            shrink(0.99);
            put(c);
        }
    }
};

void generator1(GeneratorPress& p)
{
    p.drawLimits();
    countedLoop(999, 1, [&](int) {
        p.drawLimitedComponents();
        countedLoop(99, 2, [&](int) {
            p.fade(0.99);
            p.randomPoint();
            p.foldThreeTimes(p.c);
        });
    });
}

void generator2(GeneratorPress& p)
{
    p.randomDotPasses([&] {
        p.c = RGB(p.r, p.g, p.b);
        p.randomPoint();
        p.put(p.c1);
        p.foldThreeTimes(p.c);
    });
}

// A random dot, then its neighbour one down and to the right; a neighbour past the last column or
// row takes a fresh coordinate instead, not moved or tested again.
void generator3(GeneratorPress& p)
{
    p.randomDotPasses([&] {
        p.randomPoint();
        p.put(p.c1);
        p.x = p.x + 1;
        if (p.x >= p.W())
            p.x = p.randomX();
        p.y = p.y + 1;
        if (p.y >= p.H())
            p.y = p.randomY();
        p.fade(0.99);
        p.put(p.c);
    });
}

void generator4(GeneratorPress& p)
{
    p.randomDotPasses([&] {
        p.c = RGB(p.r, p.g, p.b);
        p.randomPoint();
        p.put(p.c1);
        p.selfFold();
        p.put(p.c);
        for (int step = 0; step < 3; ++step) {
            p.fade(0.99);
            p.selfFold();
            p.put(p.c);
        }
    });
}

// The colour carries over from pass to pass: each outer pass plots its first point in the last
// colour of the pass before (black at the first).
void generator5(GeneratorPress& p)
{
    countedLoop(999, 2, [&](int) {
        p.randomPoint();
        p.drawComponents(255);
        countedLoop(99, 1, [&](int) { p.shrinkAndFadeFourTimes(); });
    });
}

void generator6(GeneratorPress& p)
{
    p.drawLimits();
    countedLoop(999, 1, [&](int) {
        p.drawLimitedComponents();
        p.streakFromRandomPoint(0.999);
    });
}

void generator7(GeneratorPress& p)
{
    countedLoop(999, 1, [&](int) {
        p.drawComponents(256);
        p.streakFromRandomPoint(0.7777777);
    });
}

// The streak colour scales the limits, not the pass's components, so it is one colour for the
// whole press; its factor (five eights) differs from the shrink's (six eights).
void generator8(GeneratorPress& p)
{
    p.drawLimits();
    countedLoop(999, 1, [&](int) {
        p.randomPoint();
        p.drawLimitedComponents();
        p.c = RGB(p.r, p.g, p.b);
        p.put(p.c);
        countedLoop(99, 1, [&](int) {
            p.r = Int(p.A * 0.88888);
            p.g = Int(p.B * 0.88888);
            p.b = Int(p.C * 0.88888);
            p.c = RGB(p.r, p.g, p.b);
            p.shrink(0.888888);
            p.put(p.c);
        });
    });
}

void generator9(GeneratorPress& p)
{
    p.drawLimits();
    countedLoop(999, 2, [&](int) {
        p.randomPoint();
        p.drawLimitedComponents();
        countedLoop(99, 1, [&](int) { p.shrinkAndFadeFourTimes(); });
    });
}

// Quarter-ellipse arcs about (0, 0): the inner counter is the angle, in radians.
void generator10(GeneratorPress& p)
{
    countedLoop(99, 2, [&](int) {
        const int bx = p.randomX();
        const int by = p.randomY();
        p.drawComponents(255);
        countedLoop(999, 1, [&](int j) {
            p.x = Int(0.99 * bx * std::abs(std::sin(j)));
            if (p.x > p.W())
                p.x = p.randomX();
            p.y = Int(0.99 * by * std::abs(std::cos(j)));
            if (p.y > p.H())
                p.y = p.randomY();
            p.c = RGB(p.r, p.g, p.b);
            p.put(p.c);
        });
    });
}

}  // namespace

void drawAutoPattern(int number, PatternTarget& target, const RandomSource& rnd)
{
    static constexpr void (*kPatterns[])(AutoPress&) = {auto1, auto2, auto3, auto4, auto5,
                                                         auto6, auto7, auto8, auto9, auto10};
    AutoPress press(target, rnd);
    // The starting point and the base colour come before the pattern is chosen.
    press.randomPoint();
    press.a = press.component(256);
    press.b = press.component(256);
    press.c = press.component(256);
    press.base = RGB(press.a, press.b, press.c);
    if (number >= 1 && number <= 10)
        kPatterns[number - 1](press);
}

void drawGeneratorPattern(int number, PatternTarget& target, const RandomSource& rnd)
{
    static constexpr void (*kPatterns[])(GeneratorPress&) = {generator1, generator2, generator3, generator4,
                                                             generator5, generator6, generator7, generator8,
                                                             generator9, generator10};
    if (number < 1 || number > 10)
        return;
    GeneratorPress press(target, rnd);
    kPatterns[number - 1](press);
}
