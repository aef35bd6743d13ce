/*
 * Wraps a path with the file operations the program needs. Name and folder queries go through
 * QFileInfo and QDir, and reading goes through a QFile held open by TextInputStream. Writing goes
 * through a QSaveFile owned by TextOutputStream, whose file appears only when close or the
 * destructor commits it. The settings and resources folders come from process-wide overrides when
 * tests set them, otherwise from standard locations.
 */
#include "platform/FolderItem.h"

#include "platform/Movie.h"
#include "platform/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
// An empty string means no override; only the test seams below set these.
QString& applicationFolderOverride()
{
    static QString path;
    return path;
}
QString& resourcesFolderOverride()
{
    static QString path;
    return path;
}
}  // namespace

FolderItem::FolderItem(QString path)
    : m_path(std::move(path))
{
}

QString FolderItem::name() const
{
    return QFileInfo(m_path).fileName();
}

bool FolderItem::exists() const
{
    // An empty path, as a default-made item holds, counts as not existing.
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}

bool FolderItem::isFolder() const
{
    return QFileInfo(m_path).isDir();
}

FolderItem FolderItem::child(const QString& name) const
{
    return FolderItem(QDir(m_path).filePath(name));
}

FolderItem FolderItem::parent() const
{
    // absolutePath resolves a relative path against the working folder, so the parent of "a.txt"
    // is that folder.
    return FolderItem(QFileInfo(m_path).absolutePath());
}

std::unique_ptr<TextInputStream> FolderItem::openAsTextFile() const
{
    auto file = std::make_unique<QFile>(m_path);
    if (QFileInfo(m_path).isDir() || !file->open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<TextInputStream>(std::move(file));
}

std::unique_ptr<TextOutputStream> FolderItem::createTextFile() const
{
    if (m_path.isEmpty() || QFileInfo(m_path).isDir())
        return nullptr;
    // No direct-write fallback where the folder refuses the file beside the target: writing in place
    // would leave a cut file when the write then fails, and the old file must stay whole.
    auto file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows at the write that failed:
    // a buffered save file can commit a file cut short and still report success.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return nullptr;
    return std::make_unique<TextOutputStream>(std::move(file));
}

std::shared_ptr<Picture> FolderItem::openAsPicture() const
{
    return Picture::open(m_path);
}

std::shared_ptr<Movie> FolderItem::openAsMovie() const
{
    return Movie::open(m_path);
}

TextInputStream::TextInputStream(std::unique_ptr<QFile> file)
    : m_file(std::move(file))
{
}

TextInputStream::~TextInputStream() = default;

QString TextInputStream::readLine()
{
    // The "" returned past the end looks the same as an empty line, so callers must test atEnd.
    if (!m_file || m_file->atEnd())
        return {};
    // The read line keeps its "\n". Chopping that and then a "\r" turns both "a\r\n" and "a\n"
    // into "a", and a last line without an ending is kept as it is.
    QByteArray line = m_file->readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString TextInputStream::readAll()
{
    return m_file ? QString::fromUtf8(m_file->readAll()) : QString();
}

bool TextInputStream::atEnd() const
{
    return !m_file || m_file->atEnd();
}

void TextInputStream::close()
{
    if (m_file)
        m_file->close();
}

TextOutputStream::TextOutputStream(std::unique_ptr<QSaveFile> file)
    : m_file(std::move(file))
{
}

TextOutputStream::~TextOutputStream()
{
    close();
}

void TextOutputStream::write(const QString& text)
{
    if (m_closed || !m_file)
        return;
    const QByteArray bytes = text.toUtf8();
    // After cancelWriting, commit discards the file beside the target and fails, so close returns
    // false.
    if (m_file->write(bytes) != bytes.size())
        m_file->cancelWriting();  // what reaches the disk now would be a truncated file
}

void TextOutputStream::writeLine(const QString& text)
{
    write(text + QLatin1Char('\n'));
}

bool TextOutputStream::close()
{
    // A second close, the destructor's included, returns the first result without committing
    // again.
    if (m_closed)
        return m_committed;
    m_closed = true;
    // Without a file the stream counts as not committed.
    m_committed = m_file && m_file->commit();
    return m_committed;
}

FolderItem applicationFolder()
{
    QString path = applicationFolderOverride();
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // mkpath creates the folder and its parents on each call; its result is not checked.
    QDir().mkpath(path);
    return FolderItem(path);
}

std::optional<FolderItem> resourcesFolder()
{
    QString path = resourcesFolderOverride();
    // For example, an executable in /opt/app/bin looks for /opt/app/bin/Resources.
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    return FolderItem(path);
}

FolderItem GetFolderItem(const QString& path)
{
    if (path.isEmpty())
        return applicationFolder();
    return FolderItem(path);
}

void setApplicationFolderForTesting(const QString& path)
{
    applicationFolderOverride() = path;
}

void setResourcesFolderForTesting(const QString& path)
{
    resourcesFolderOverride() = path;
}

}  // namespace platform
