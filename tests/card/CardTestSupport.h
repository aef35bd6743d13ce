#pragma once

#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/Window.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "platform/Control.h"

// Helpers shared by the card's tests: picture files made on the spot, and a look at what a window
// shows. (Menu choices as a user makes them: AppFixture::choose.)
namespace cardtest {

// A picture whose left half is `left` and right half `right`, saved as PNG in `folder`.
inline QString savePicture(const QString& folder, const QString& name, int width, int height, QColor left,
                           QColor right)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, left);
    p.fillRect(width / 2, 0, width - width / 2, height, right);
    p.end();
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

inline QString savePicture(const QString& folder, const QString& name, QColor colour)
{
    return savePicture(folder, name, 40, 30, colour, colour);
}

// What the window's client area shows now.
inline QImage shown(const platform::Window& window)
{
    return window.widget()->grab().toImage();
}

inline QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline QRect rectOf(platform::Bounds b)
{
    return QRect(b.left, b.top, b.width, b.height);
}

}  // namespace cardtest
