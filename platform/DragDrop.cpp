#include "platform/DragDrop.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"
#include "platform/Picture.h"

#include <QDrag>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const DragItem&)>& dragHandlerForTesting()
{
    static std::function<void(const DragItem&)> handler;
    return handler;
}
// A picture file that was dropped but could not be read (too large, damaged) is said once the drop
// is over: a modal box inside the drop would hold the program the picture was dragged from.
void sayAfterTheDrop(const QString& fileName, const QString& why)
{
    QTimer::singleShot(0, [fileName, why] { sayPictureNotOpened(fileName, why); });
}

}  // namespace

void setDragHandlerForTesting(std::function<void(const DragItem& item)> handler)
{
    dragHandlerForTesting() = std::move(handler);
}

FolderItem DragItem::FolderItem() const
{
    if (!FolderItemAvailable())
        throw NilObjectException(QStringLiteral("the dragged item carries no file"));
    return platform::FolderItem(m_files.at(m_current));
}

bool DragItem::NextItem()
{
    if (m_current + 1 >= m_files.size())
        return false;
    ++m_current;
    return true;
}

DragItem DragItem::fromFiles(const QStringList& paths, PicturePtr picture)
{
    DragItem item;
    item.m_files = paths;
    item.m_picture = std::move(picture);
    return item;
}

DragItem DragItem::forDrag(QWidget* source, QRect bounds)
{
    DragItem item;
    item.m_source = source;
    item.m_bounds = bounds;
    return item;
}

void DragItem::Drag()
{
    if (!m_source)
        return;
    if (dragHandlerForTesting()) {
        dragHandlerForTesting()(*this);
        return;
    }
    auto* data = new QMimeData;
    if (m_picture)
        data->setImageData(m_picture->image());
    auto* drag = new QDrag(m_source);
    drag->setMimeData(data);
    if (m_picture)
        drag->setPixmap(QPixmap::fromImage(m_picture->image().scaled(64, 64, Qt::KeepAspectRatio)));
    drag->exec(Qt::CopyAction);
}

void DropAcceptance::acceptFiles(const QString& fileTypes)
{
    m_fileTypes << fileTypes;
}

bool DropAcceptance::acceptsFile(const QString& path) const
{
    for (const QString& types : m_fileTypes) {
        if (FileTypeRegistry::instance().filter(types).accepts(path))
            return true;
    }
    return false;
}

bool DropAcceptance::accepts(const QMimeData* data) const
{
    if (!data)
        return false;
    if (m_pictures && data->hasImage())
        return true;
    if (!data->hasUrls())
        return false;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Reading a picture file's header is cheap; its picture is only decoded when it is dropped.
        if (acceptsFile(path) || (m_pictures && !QImageReader::imageFormat(path).isEmpty()))
            return true;
    }
    return false;
}

std::optional<DragItem> DropAcceptance::itemFor(const QMimeData* data) const
{
    if (!data)
        return std::nullopt;
    QStringList files;
    PicturePtr picture;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            if (acceptsFile(path))
                files << path;
            // A dropped picture file offers its picture as a dragged picture would.
            if (m_pictures && !picture && !QImageReader::imageFormat(path).isEmpty()) {
                QString why;
                picture = Picture::open(path, &why);
                if (!picture)
                    sayAfterTheDrop(QFileInfo(path).fileName(), why);
            }
        }
    }
    if (m_pictures && !picture && data->hasImage()) {
        // A picture dragged from another program is decoded here, under the same limit as files.
        Picture::allowLargePictures();
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            picture = std::make_shared<Picture>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    if (files.isEmpty() && !picture)
        return std::nullopt;
    return DragItem::fromFiles(files, picture);
}

}  // namespace platform
