#pragma once

#include "platform/RangeControl.h"

namespace platform {

// A scroll bar: horizontal when it is wider than high.
class ScrollBar : public RangeControl {
    Q_OBJECT
public:
    ScrollBar(Window* window, const QString& name, Bounds bounds, Locks locks);

    // Whether the scroll bar takes the keyboard focus (and a place in the tab order).
    void setAcceptFocus(bool on);
};

}  // namespace platform
