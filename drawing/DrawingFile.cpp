/*
 * Encodes the picture as an opaque image in memory first, so an encoding error returns before any
 * file is opened, then writes the bytes through a save file and returns the first error text met.
 */
#include "drawing/DrawingFile.h"

#include "platform/Picture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

QString savePictureFile(const platform::Picture& picture, const QString& path, const char* format)
{
    // The drawing is opaque: without an alpha channel every viewer reads the file the same way.
    const QImage opaque = picture.image().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(opaque))
        return writer.errorString();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        // Cancelling discards the partly written file, so the target is left untouched.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
