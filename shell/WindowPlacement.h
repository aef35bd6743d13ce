#pragma once

namespace platform {
class Window;
}

// A window's place on the screen as start-up and the settings file set it.
struct WindowPlacement {
    int top;
    int left;
    int width;
    int height;
};

// Sets Top, Left, Width and Height, in this order: a size that the window clamps then starts from
// the new position.
void place(platform::Window& window, const WindowPlacement& placement);
