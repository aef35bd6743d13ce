/*
 * Sends drag-enter, drag-move and drop events to a window's native handle, so Qt routes them to
 * the widget under the point. The two helpers build the mime data for files, as local URLs, or for
 * an image.
 */
#include "tests/support/DropSimulator.h"

#include "platform/Window.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

bool simulateDrop(platform::Window& window, QPoint clientPoint, const QMimeData& data)
{
    QWidget* frame = window.frameWidget();
    QWindow* handle = frame->windowHandle();
    // windowHandle() is null until Qt has created the native window, and then there is nothing to
    // route the events through.
    if (!handle)
        return false;
    // The handle takes points in frame coordinates, so the client point is mapped from the inner
    // widget to the frame.
    const QPointF at = window.widget()->mapTo(frame, clientPoint);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    // A rejected move is followed by a leave event, so the target ends its drag state, and no drop
    // is sent.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return false;
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    return drop.isAccepted();
}

std::unique_ptr<QMimeData> filesMimeData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> pictureMimeData(const QImage& image)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    return data;
}
