#pragma once

#include "platform/FolderItem.h"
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
    // The picture in a file, or null when the file holds no picture the platform can read; `why`
    // then says what stopped it (not a picture, damaged, too large for this computer's memory).
    static PicturePtr open(const QString& path, QString* why = nullptr);

    // Qt refuses to decode pictures above 128 MB (a 34-megapixel photo); the platform allows pictures
    // as large as this computer's memory bears. Whatever decodes pictures calls this first (open does).
    static void allowLargePictures();
    // The most bytes one decoded picture may take.
    static qint64 largestPictureBytes();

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

// Opens a picture file the user chose in a dialog. When it yields no picture, a message box names
// the file and says why, and the result is null.
PicturePtr openChosenPicture(const FolderItem& file);

// The message box for a picture file that yields no picture: names the file and says why.
void sayPictureNotOpened(const QString& fileName, const QString& why);

}  // namespace platform
