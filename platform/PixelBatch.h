#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"

#include <QRect>

#include <algorithm>
#include <cstdint>

namespace platform {

// Many single pixels set on one surface in one go, for loops that set thousands of points: each
// pixel goes straight into the surface's image, and whoever shows the surface hears of the change
// once, when the batch ends, so a window updates the screen once and not once per pixel. A pixel
// outside the surface is dropped, as with Graphics::setPixel. A surface drawn through someone
// else's painter (a paint event) takes each pixel through Graphics::setPixel instead.
class PixelBatch {
public:
    explicit PixelBatch(Graphics& surface);
    ~PixelBatch();  // reports the area the pixels set cover

    PixelBatch(const PixelBatch&) = delete;
    PixelBatch& operator=(const PixelBatch&) = delete;

    void set(int x, int y, Color c)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        if (!m_bits) {
            m_surface.setPixel(x, y, c);
            return;
        }
        m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] = 0xff000000u | c.rgb;
        m_left = std::min(m_left, x);
        m_top = std::min(m_top, y);
        m_right = std::max(m_right, x);
        m_bottom = std::max(m_bottom, y);
    }

private:
    Graphics& m_surface;
    std::uint32_t* m_bits = nullptr;  // null: the surface has no 32-bit image of its own
    std::ptrdiff_t m_stride = 0;      // in pixels
    int m_width = 0;
    int m_height = 0;
    int m_left;
    int m_top;
    int m_right = -1;
    int m_bottom = -1;
};

}  // namespace platform
