#pragma once

#include "platform/Control.h"

#include <functional>

class QScrollBar;

namespace platform {

// A scroll bar: horizontal when it is wider than high. Its value runs from Minimum to Maximum; the
// arrows move it by LineStep, a click in the groove by PageStep.
class ScrollBar : public Control {
    Q_OBJECT
public:
    ScrollBar(Window* window, const QString& name, Bounds bounds, Locks locks);

    int Minimum() const;
    int Maximum() const;
    int Value() const;
    int LineStep() const;
    int PageStep() const;
    void setMinimum(int v);
    void setMaximum(int v);
    // Setting the value raises ValueChanged when it changes, as a move by the user does.
    void setValue(int v);
    void setLineStep(int v);
    void setPageStep(int v);
    // Whether ValueChanged is raised while the thumb is dragged, or only when it is let go.
    void setLiveScroll(bool on);
    // Whether the scroll bar takes the keyboard focus (and a place in the tab order).
    void setAcceptFocus(bool on);

    std::function<void()> onValueChanged;

private:
    QScrollBar* m_bar;
};

}  // namespace platform
