#include "platform/Picture.h"

#include "platform/Dialogs.h"

#include <QImageReader>

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kBytesPerPixel = 4;  // every picture holds 32-bit colour

qint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<qint64>(pages) * pageSize : 0;
}

}  // namespace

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

qint64 Picture::largestPictureBytes()
{
    // A quarter of the memory: a picture is decoded, converted and drawn scaled, and the program and
    // the rest of the desktop need room beside it. Never below what Qt allows by itself.
    static const qint64 bytes = std::max<qint64>(128 * kMegabyte, physicalMemoryBytes() / 4);
    return bytes;
}

void Picture::allowLargePictures()
{
    static const bool raised = [] {
        QImageReader::setAllocationLimit(static_cast<int>(std::min<qint64>(largestPictureBytes() / kMegabyte, INT_MAX)));
        return true;
    }();
    (void)raised;
}

PicturePtr Picture::open(const QString& path, QString* why)
{
    allowLargePictures();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The header tells the size: a picture too large to hold is refused before any decoding.
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() * kBytesPerPixel > largestPictureBytes()) {
        if (why) {
            *why = QStringLiteral("The picture is %1 x %2 pixels; this computer's memory holds pictures of up to %3 megapixels.")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(largestPictureBytes() / kBytesPerPixel / 1000000);
        }
        return nullptr;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return nullptr;
    }
    // Converted in place where the formats allow it: a 48-megapixel photo takes 190 MB, and a copy
    // would double that.
    return std::make_shared<Picture>(std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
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

PicturePtr openChosenPicture(const FolderItem& file)
{
    QString why;
    PicturePtr picture = Picture::open(file.path(), &why);
    if (!picture)
        sayPictureNotOpened(file.name(), why);
    return picture;
}

void sayPictureNotOpened(const QString& fileName, const QString& why)
{
    MsgBox(QStringLiteral("「%1」を画像として開けませんでした。\n%2").arg(fileName, why));
}

}  // namespace platform
