#include "drawing/PointPatterns.h"

// The patterns themselves are not drawn yet: both buttons take the undo copy and draw nothing.

void drawAutoPattern(int number, const PatternSurfaces& surfaces, const RandomSource& rnd)
{
    (void)number;
    (void)surfaces;
    (void)rnd;
}

void drawGeneratorPattern(int number, const PatternSurfaces& surfaces, const RandomSource& rnd)
{
    (void)number;
    (void)surfaces;
    (void)rnd;
}
