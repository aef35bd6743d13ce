#pragma once

#include "platform/Graphics.h"

#include <functional>

// Where a point pattern puts its points: the drawing window's own surface and the back buffer, both
// of the drawing window's size. Each point is one pixel set with Graphics::setPixel; a put sets it on
// both surfaces, and a pixel outside a surface is dropped. The caller has taken the drawing undo copy.
struct PatternSurfaces {
    platform::Graphics& window;
    platform::Graphics& backBuffer;
    int width;
    int height;
};

// A uniform random number in [0, 1): the program passes platform::Rnd, tests a fixed sequence.
using RandomSource = std::function<double()>;

// The palette's "Auto" patterns, numbered 1 to 10 by the pen size; another number draws nothing.
void drawAutoPattern(int number, const PatternSurfaces& surfaces, const RandomSource& rnd);
// The palette's "Generator" patterns, numbered 1 to 10 by the pen size; another number draws nothing.
void drawGeneratorPattern(int number, const PatternSurfaces& surfaces, const RandomSource& rnd);
