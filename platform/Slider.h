#pragma once

#include "platform/RangeControl.h"

namespace platform {

// A slider. It lies horizontally when it is wider than high, else it stands with its minimum at the
// top, as scroll bars have it. It starts without LiveScroll.
class Slider : public RangeControl {
    Q_OBJECT
public:
    Slider(Window* window, const QString& name, Bounds bounds, Locks locks, int minimum, int maximum, int value);
};

}  // namespace platform
