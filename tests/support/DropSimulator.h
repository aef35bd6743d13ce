#pragma once

#include <QImage>
#include <QPoint>
#include <QStringList>

#include <memory>

class QMimeData;

namespace platform {
class Window;
}

// Drops data on a window as a drag from another program would: through Qt's own routing, which
// offers the drop to the widget under the point and then to its parents until one takes it.
// The point is in the window's client pixels. Returns whether something took the drop.
bool simulateDrop(platform::Window& window, QPoint clientPoint, const QMimeData& data);

std::unique_ptr<QMimeData> filesMimeData(const QStringList& paths);
std::unique_ptr<QMimeData> pictureMimeData(const QImage& image);
