#include "platform/PixelBatch.h"

#include <QImage>

namespace platform {

PixelBatch::PixelBatch(Graphics& surface)
    : m_surface(surface)
    , m_width(surface.Width())
    , m_height(surface.Height())
    , m_left(surface.Width())
    , m_top(surface.Height())
{
    QImage* image = surface.m_image;
    if (surface.m_painter || !image || image->isNull())
        return;
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // An opaque 0xffRRGGBB is the same word in all three. bits() detaches a shared image once.
        m_bits = reinterpret_cast<std::uint32_t*>(image->bits());
        m_stride = image->bytesPerLine() / 4;
        break;
    default:
        break;
    }
}

PixelBatch::~PixelBatch()
{
    if (m_right < m_left || !m_surface.m_changed)
        return;
    m_surface.m_changed(QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)));
}

}  // namespace platform
