/*
 * Applies a WindowPlacement to a window, position first and size after.
 */
#include "shell/WindowPlacement.h"

#include "platform/Window.h"

void place(platform::Window& window, const WindowPlacement& placement)
{
    window.setTop(placement.top);
    window.setLeft(placement.left);
    window.setWidth(placement.width);
    window.setHeight(placement.height);
}
