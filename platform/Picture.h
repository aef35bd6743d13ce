#pragma once

#include "platform/Graphics.h"

#include <QImage>
#include <QString>

#include <memory>

namespace platform {

// A picture in memory. Pictures are shared: the last reference releases it.
class Picture {
public:
    explicit Picture(QImage image);

    // A new picture of the given size, filled white. Depth is accepted for compatibility; every
    // picture holds 32-bit colour.
    static PicturePtr create(int width, int height, int depth = 32);
    // The picture in a file, or null when the file holds no picture the platform can read.
    static PicturePtr open(const QString& path);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

    // The picture's drawing surface; its state persists for the life of the picture.
    Graphics& graphics();

    // Saves in the format named ("BMP", "JPG", "PNG"); false when it cannot be written.
    bool save(const QString& path, const char* format = "BMP") const;

private:
    QImage m_image;
    GraphicsState m_state;
    std::unique_ptr<Graphics> m_graphics;
};

PicturePtr NewPicture(int width, int height, int depth = 32);

}  // namespace platform
