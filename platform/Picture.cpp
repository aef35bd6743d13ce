#include "platform/Picture.h"

#include <QImageReader>

namespace platform {

Picture::Picture(QImage image)
    : m_image(std::move(image))
{
}

PicturePtr Picture::create(int width, int height, int depth)
{
    (void)depth;
    if (width <= 0 || height <= 0)
        return nullptr;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::white);
    return std::make_shared<Picture>(std::move(image));
}

PicturePtr Picture::open(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Graphics& Picture::graphics()
{
    if (!m_graphics)
        m_graphics = std::make_unique<Graphics>(&m_image, &m_state);
    return *m_graphics;
}

bool Picture::save(const QString& path, const char* format) const
{
    return m_image.save(path, format);
}

PicturePtr NewPicture(int width, int height, int depth)
{
    return Picture::create(width, height, depth);
}

}  // namespace platform
