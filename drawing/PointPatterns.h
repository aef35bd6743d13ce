#pragma once

#include "drawing/Drawing.h"
#include "platform/Color.h"
#include "platform/PixelBatch.h"

namespace platform {
class Window;
}  // namespace platform

// Where a point pattern puts its points: the drawing window's own surface and the drawing's back
// buffer, both of the window's size.
class PatternTarget {
public:
    virtual ~PatternTarget() = default;

    // The drawing window's width and height; the patterns read them afresh at every use.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // One pixel on the window's surface, then the same pixel on the back buffer. A pixel outside a
    // surface is dropped.
    virtual void put(int x, int y, platform::Color c) = 0;
    // One pixel on the window's surface alone: the back buffer does not keep it.
    virtual void putOnWindow(int x, int y, platform::Color c) = 0;
};

// The drawing window's own surface and the drawing's back buffer, written straight into their images.
// A press sets up to 198,000 pixels on each: they reach the screen together, once, when this object
// goes.
class PatternSurfaces : public PatternTarget {
public:
    PatternSurfaces(platform::Window& window, Drawing& drawing);

    int width() const override;
    int height() const override;
    void put(int x, int y, platform::Color c) override
    {
        onScreenThenBackBuffer(m_onWindow, m_onBackBuffer,
                               [=](platform::PixelBatch& surface) { surface.set(x, y, c); });
    }
    void putOnWindow(int x, int y, platform::Color c) override { m_onWindow.set(x, y, c); }

private:
    const platform::Window& m_window;
    platform::PixelBatch m_onWindow;
    platform::PixelBatch m_onBackBuffer;
};

// The palette's "Auto" patterns, numbered 1 to 10 by the pen size. Every press draws its starting
// point and base colour first, so another number draws five random numbers and puts nothing.
void drawAutoPattern(int number, PatternTarget& target, const RandomSource& rnd);

// The palette's "Generator" patterns, numbered 1 to 10 by the pen size; another number draws
// nothing at all.
void drawGeneratorPattern(int number, PatternTarget& target, const RandomSource& rnd);
