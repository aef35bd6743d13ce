#pragma once

#include "platform/Control.h"

#include <functional>

class QSlider;

namespace platform {

// A slider. It lies horizontally when it is wider than high, else it stands with its minimum at the
// top, as scroll bars have it. Value stays within Minimum..Maximum; every change of it, by the user
// or by code, raises ValueChanged. Without LiveScroll a drag raises it once, when the thumb is let go.
class Slider : public Control {
    Q_OBJECT
public:
    Slider(Window* window, const QString& name, Bounds bounds, Locks locks, int minimum, int maximum, int value);

    int Minimum() const;
    int Maximum() const;
    int Value() const;
    void setValue(int value);
    int LineStep() const;
    void setLineStep(int step);
    int PageStep() const;
    void setPageStep(int step);
    bool LiveScroll() const;
    void setLiveScroll(bool on);

    std::function<void()> onValueChanged;

private:
    QSlider* m_slider;
};

}  // namespace platform
