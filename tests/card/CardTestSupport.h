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

// Helpers shared by the card's tests: menu choices as a user makes them, picture files made on the
// spot, and a look at what a window shows.
namespace cardtest {

// Chooses an item as the user would: the menus are brought up to date first, and an item that is not
// enabled cannot be chosen. Returns whether it was chosen.
inline bool choose(const QString& name, int index = -1)
{
    platform::Application& app = *platform::Application::instance();
    app.updateMenus();
    platform::MenuItem& item = index < 0 ? app.menuBar()->item(name) : app.menuBar()->item(name, index);
    if (!item.Enabled)
        return false;
    app.chooseMenuItem(item);
    return true;
}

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
