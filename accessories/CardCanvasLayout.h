#pragma once

#include "platform/Control.h"

#include <array>

// Where the card's five picture canvases lie in a card window of a given size: a quarter for each
// corner and the middle half of the width, full height, for the centre. Each half is W/2 or H/2
// rounded down, so with an odd size the two halves together are a pixel short of the window.
struct CardCanvasLayout {
    std::array<platform::Bounds, 4> corners;  // top left, top right, bottom left, bottom right
    platform::Bounds centre;

    static CardCanvasLayout forWindow(int width, int height);
};
