#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QRect>

#include <functional>

inline platform::Color pixelAt(const QImage& image, int x, int y)
{
    return platform::Color{static_cast<std::uint32_t>(image.pixel(x, y) & 0xffffff)};
}

// The smallest rectangle within the area that holds every pixel the test counts as ink.
inline QRect inkBounds(const QImage& image, const QRect& area, const std::function<bool(platform::Color)>& isInk)
{
    QRect bounds;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isInk(pixelAt(image, x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
