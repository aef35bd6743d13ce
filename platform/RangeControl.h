#pragma once

#include "platform/Control.h"

#include <functional>

class QAbstractSlider;

namespace platform {

// What scroll bars and sliders share: a value kept within Minimum..Maximum, moved by LineStep (the
// arrows) or PageStep (a click in the groove). Every change of the value, by the user or by code,
// raises ValueChanged; without LiveScroll a drag raises it once, when the thumb is let go.
class RangeControl : public Control {
    Q_OBJECT
public:
    int Minimum() const;
    int Maximum() const;
    int Value() const;
    int LineStep() const;
    int PageStep() const;
    bool LiveScroll() const;
    void setMinimum(int v);
    void setMaximum(int v);
    void setValue(int v);
    void setLineStep(int v);
    void setPageStep(int v);
    void setLiveScroll(bool on);

    std::function<void()> onValueChanged;

protected:
    RangeControl(Window* window, const QString& name, Bounds bounds, Locks locks, QAbstractSlider* range);
    QAbstractSlider* range() const { return m_range; }

private:
    QAbstractSlider* m_range;
};

}  // namespace platform
