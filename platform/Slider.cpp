#include "platform/Slider.h"

#include <QSlider>

namespace platform {

Slider::Slider(Window* window, const QString& name, Bounds bounds, Locks locks, int minimum, int maximum, int value)
    : RangeControl(window, name, bounds, locks,
                   new QSlider(bounds.width >= bounds.height ? Qt::Horizontal : Qt::Vertical))
{
    if (range()->orientation() == Qt::Vertical) {
        range()->setInvertedAppearance(true);
        range()->setInvertedControls(true);  // the Up key still moves the thumb up
    }
    range()->setRange(minimum, maximum);
    range()->setValue(value);
    range()->setTracking(false);
    // A slider takes no typing of its own beyond stepping; its window's keys come first.
    letWindowSeeKeysFirst();
}

}  // namespace platform
