#pragma once

#include <QSize>

#include <functional>

namespace platform {
class Graphics;
}

// The cat's eyes as the cat window paints them.
class CatFace {
public:
    // An eye's painted size: 15 x 19 at minute 0, growing later in the hour by a random part of
    // minute / 30 (under 2 pixels) in each direction.
    static QSize eyeSize(int minute, double widthRandom, double heightRandom);

    // Paints both eyes in black, drawing four random numbers in order: the left eye's width and
    // height, then the right eye's.
    static void paintEyes(platform::Graphics& g, int minute, const std::function<double()>& random);
};
