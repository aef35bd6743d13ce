#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

namespace platform {

class Movie;
using MoviePtr = std::shared_ptr<Movie>;

// A QuickTime movie or an MP3 sound in a file, as a movie player takes it. Opening one only reads
// the file's first bytes: the media back end is not started until a player plays it.
class Movie {
public:
    explicit Movie(QString path);

    // The movie in a file, or null when the file cannot be read or holds neither kind.
    static MoviePtr open(const QString& path);
    // Whether a file's first bytes are those of a QuickTime (or MPEG-4) movie or an MP3 sound.
    static bool looksPlayable(const QByteArray& head);

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Where a movie's picture shows in a player's picture area: at the top-left corner at its own
// size, scaled down (keeping its proportions) when the area is smaller, never scaled up. A movie
// whose size is not known yet fills the area.
QRect fittedMovieRect(QSize movieSize, QSize area);

// How far one press of a step button moves: one frame of a movie, one second of a sound.
qint64 movieStepMilliseconds(bool hasVideo, double frameRate);

}  // namespace platform
