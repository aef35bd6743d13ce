/*
 * Makes a Qt scroll bar oriented by its bounds and, unless told otherwise, kept out of keyboard
 * focus.
 */
#include "platform/ScrollBar.h"

#include <QScrollBar>

namespace platform {

// Equal sides count as horizontal; for example, 20 by 20 gives a horizontal bar.
ScrollBar::ScrollBar(Window* window, const QString& name, Bounds bounds, Locks locks)
    : RangeControl(window, name, bounds, locks,
                   new QScrollBar(bounds.width >= bounds.height ? Qt::Horizontal : Qt::Vertical))
{
    range()->setFocusPolicy(Qt::NoFocus);
}

void ScrollBar::setAcceptFocus(bool on)
{
    range()->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace platform
