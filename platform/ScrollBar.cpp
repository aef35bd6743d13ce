#include "platform/ScrollBar.h"

#include "platform/Errors.h"

#include <QScrollBar>

namespace platform {

ScrollBar::ScrollBar(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
    , m_bar(new QScrollBar(bounds.width >= bounds.height ? Qt::Horizontal : Qt::Vertical))
{
    m_bar->setFocusPolicy(Qt::NoFocus);
    setWidget(m_bar);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] {
        if (onValueChanged)
            guarded(onValueChanged);
    });
}

int ScrollBar::Minimum() const
{
    return m_bar->minimum();
}

int ScrollBar::Maximum() const
{
    return m_bar->maximum();
}

int ScrollBar::Value() const
{
    return m_bar->value();
}

int ScrollBar::LineStep() const
{
    return m_bar->singleStep();
}

int ScrollBar::PageStep() const
{
    return m_bar->pageStep();
}

void ScrollBar::setMinimum(int v)
{
    m_bar->setMinimum(v);
}

void ScrollBar::setMaximum(int v)
{
    m_bar->setMaximum(v);
}

void ScrollBar::setValue(int v)
{
    m_bar->setValue(v);
}

void ScrollBar::setLineStep(int v)
{
    m_bar->setSingleStep(v);
}

void ScrollBar::setPageStep(int v)
{
    m_bar->setPageStep(v);
}

void ScrollBar::setLiveScroll(bool on)
{
    m_bar->setTracking(on);
}

void ScrollBar::setAcceptFocus(bool on)
{
    m_bar->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace platform
