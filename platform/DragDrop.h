#pragma once

#include "platform/FolderItem.h"
#include "platform/Graphics.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace platform {

class Window;

// What a drop delivers, or what a drag carries: a picture and/or files, one item at a time.
class DragItem {
public:
    DragItem() = default;

    bool PictureAvailable() const { return m_picture != nullptr; }
    PicturePtr Picture() const { return m_picture; }
    void setPicture(PicturePtr picture) { m_picture = std::move(picture); }

    bool FolderItemAvailable() const { return m_current < m_files.size(); }
    // The current item's file; raises the nil-object error when the item carries none.
    platform::FolderItem FolderItem() const;
    // Moves to the next item of the drop; false when there is none.
    bool NextItem();

    // The rectangle (window pixels) a drag starts from, and the window it starts in.
    QRect bounds() const { return m_bounds; }

    // Starts the drag (for an item made by Window::NewDragItem); returns when it is over.
    void Drag();

    // Used by the platform and by tests to make the item of a drop.
    static DragItem fromFiles(const QStringList& paths, PicturePtr picture = nullptr);
    static DragItem forDrag(QWidget* source, QRect bounds);

private:
    PicturePtr m_picture;
    QStringList m_files;
    qsizetype m_current = 0;
    QRect m_bounds;
    QWidget* m_source = nullptr;
};

// Test seam: while a handler is set, Drag hands it the item instead of starting a system drag.
void setDragHandlerForTesting(std::function<void(const DragItem& item)> handler);

// Which drops a control or window takes: pictures, and files of the named file types.
class DropAcceptance {
public:
    void acceptPictures() { m_pictures = true; }
    void acceptFiles(const QString& fileTypes);
    bool acceptsSomething() const { return m_pictures || !m_fileTypes.isEmpty(); }

    // Whether a drag carries something taken here. Cheap enough for every move of a drag: it
    // decodes no picture.
    bool accepts(const QMimeData* data) const;
    // The item this acceptance makes of the dropped data, or nothing when it takes none of it.
    std::optional<DragItem> itemFor(const QMimeData* data) const;

private:
    bool acceptsFile(const QString& path) const;

    bool m_pictures = false;
    QStringList m_fileTypes;
};

}  // namespace platform
