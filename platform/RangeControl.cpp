/*
 * Backs the shared range control with one slider-like Qt widget made by the subclass. Every
 * property reads or writes that widget directly, and the widget's valueChanged signal is forwarded
 * to onValueChanged.
 */
#include "platform/RangeControl.h"

#include "platform/Errors.h"

#include <QAbstractSlider>

namespace platform {

RangeControl::RangeControl(Window* window, const QString& name, Bounds bounds, Locks locks, QAbstractSlider* range)
    : Control(window, name, nullptr, bounds, locks)
    , m_range(range)
{
    setWidget(m_range);
    // Runs for changes made by code as well as by the user; an unset callback is skipped, and a
    // set one goes through guarded().
    connect(m_range, &QAbstractSlider::valueChanged, this, [this] {
        if (onValueChanged)
            guarded(onValueChanged);
    });
}

int RangeControl::Minimum() const { return m_range->minimum(); }
int RangeControl::Maximum() const { return m_range->maximum(); }
int RangeControl::Value() const { return m_range->value(); }
int RangeControl::LineStep() const { return m_range->singleStep(); }
int RangeControl::PageStep() const { return m_range->pageStep(); }
bool RangeControl::LiveScroll() const { return m_range->hasTracking(); }
// Qt keeps the value within the new bounds, so a minimum set above the current value moves the
// value and raises onValueChanged.
void RangeControl::setMinimum(int v) { m_range->setMinimum(v); }
void RangeControl::setMaximum(int v) { m_range->setMaximum(v); }
void RangeControl::setValue(int v) { m_range->setValue(v); }
void RangeControl::setLineStep(int v) { m_range->setSingleStep(v); }
void RangeControl::setPageStep(int v) { m_range->setPageStep(v); }
void RangeControl::setLiveScroll(bool on) { m_range->setTracking(on); }

}  // namespace platform
