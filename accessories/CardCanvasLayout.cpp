#include "accessories/CardCanvasLayout.h"

#include "platform/Text.h"

CardCanvasLayout CardCanvasLayout::forWindow(int width, int height)
{
    // Halves and quarters go through Double and back, as every other window converts sizes.
    const int halfW = platform::toInt32(width / 2.0);
    const int halfH = platform::toInt32(height / 2.0);
    const int quarterW = platform::toInt32(width / 4.0);
    CardCanvasLayout layout;
    layout.corners = {{
        {0, 0, halfW, halfH},
        {halfW, 0, halfW, halfH},
        {0, halfH, halfW, halfH},
        {halfW, halfH, halfW, halfH},
    }};
    layout.centre = {quarterW, 0, halfW, height};
    return layout;
}
