/*
 * Recognises a playable file from its first twelve bytes and wraps its path in a shared Movie,
 * without starting the media back end. It also works out where a movie's picture goes and how far
 * one step moves. open reads the head and passes it to looksPlayable, which accepts an ID3 tag, an
 * MP3 frame sync or a known QuickTime atom type.
 */
#include "platform/Movie.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace platform {

Movie::Movie(QString path)
    : m_path(std::move(path))
{
}

MoviePtr Movie::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    if (!looksPlayable(file.read(12)))
        return nullptr;
    return std::make_shared<Movie>(path);
}

bool Movie::looksPlayable(const QByteArray& head)
{
    // An MP3 starts with its ID3 tag or straight with a frame's sync bits.
    if (head.startsWith("ID3"))
        return true;
    // Frame sync means the first byte has all bits set and the second byte has its top three set,
    // as in 0xff 0xfb.
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xff
        && (static_cast<unsigned char>(head[1]) & 0xe0) == 0xe0)
        return true;
    // A QuickTime file is a list of atoms: a 4-byte size, then the atom's type.
    if (head.size() < 8)
        return false;
    static const char* const firstAtoms[] = {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"};
    // Bytes 4 to 7 hold the first atom's type; its size in bytes 0 to 3 is not checked.
    const QByteArray type = head.mid(4, 4);
    return std::any_of(std::begin(firstAtoms), std::end(firstAtoms),
                       [&](const char* atom) { return type == atom; });
}

QRect fittedMovieRect(QSize movieSize, QSize area)
{
    if (area.isEmpty())
        return {};
    if (movieSize.isEmpty())
        return QRect(QPoint(0, 0), area);
    if (movieSize.width() <= area.width() && movieSize.height() <= area.height())
        return QRect(QPoint(0, 0), movieSize);
    return QRect(QPoint(0, 0), movieSize.scaled(area, Qt::KeepAspectRatio));
}

qint64 movieStepMilliseconds(bool hasVideo, double frameRate)
{
    if (!hasVideo)
        return 1000;
    // The negated test also catches NaN. For example, 25 fps gives 40 ms, and 30 fps rounds 33.3
    // to 33.
    if (!(frameRate > 0))
        frameRate = 25;
    return std::max<qint64>(1, std::llround(1000.0 / frameRate));
}

}  // namespace platform
