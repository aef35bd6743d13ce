#include "platform/Slider.h"

#include "platform/Errors.h"

#include <QSlider>

namespace platform {

Slider::Slider(Window* window, const QString& name, Bounds bounds, Locks locks, int minimum, int maximum, int value)
    : Control(window, name, nullptr, bounds, locks)
    , m_slider(new QSlider(bounds.width >= bounds.height ? Qt::Horizontal : Qt::Vertical))
{
    if (m_slider->orientation() == Qt::Vertical) {
        m_slider->setInvertedAppearance(true);
        m_slider->setInvertedControls(true);  // the Up key still moves the thumb up
    }
    m_slider->setRange(minimum, maximum);
    m_slider->setValue(value);
    m_slider->setTracking(false);
    setWidget(m_slider);
    // A slider takes no typing of its own beyond stepping; its window's keys come first.
    letWindowSeeKeysFirst();
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (onValueChanged)
            guarded(onValueChanged);
    });
}

int Slider::Minimum() const
{
    return m_slider->minimum();
}

int Slider::Maximum() const
{
    return m_slider->maximum();
}

int Slider::Value() const
{
    return m_slider->value();
}

void Slider::setValue(int value)
{
    m_slider->setValue(value);
}

int Slider::LineStep() const
{
    return m_slider->singleStep();
}

void Slider::setLineStep(int step)
{
    m_slider->setSingleStep(step);
}

int Slider::PageStep() const
{
    return m_slider->pageStep();
}

void Slider::setPageStep(int step)
{
    m_slider->setPageStep(step);
}

bool Slider::LiveScroll() const
{
    return m_slider->hasTracking();
}

void Slider::setLiveScroll(bool on)
{
    m_slider->setTracking(on);
}

}  // namespace platform
