#pragma once

// The media back end of the movie player. It lives in a module of its own (built on Qt
// Multimedia) that the player loads when it is first given a movie, so that a program that never
// plays one does not pay for loading the multimedia libraries at start-up. Only this header is
// shared between the two sides, which is why it holds nothing but inline code.

#include <QImage>
#include <QSize>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace platform {

class MovieEngine {
public:
    // What the engine tells its player. Each is called on the GUI thread.
    struct Listener {
        std::function<void()> changed;                      // playing or paused, duration, position, video size
        std::function<void(const QString& reason)> failed;  // the movie cannot be played
        // The picture to show now; a null image when there is none. The player paints it in its own
        // widget, so drops and presses on the picture reach the player like anywhere else on it.
        std::function<void(const QImage& picture)> frame;
    };

    virtual ~MovieEngine() = default;

    virtual void setListener(Listener listener) = 0;
    // Loads the movie in a file; an empty path unloads.
    virtual void load(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds; 0 while not known.
    virtual qint64 duration() const = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual bool hasVideo() const = 0;
    // The size of the movie's picture; empty while not known.
    virtual QSize videoSize() const = 0;
    // Frames per second; 0 while not known.
    virtual double frameRate() const = 0;
    // 0 to 1.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
};

class MovieEngineFactory {
public:
    virtual ~MovieEngineFactory() = default;
    virtual std::unique_ptr<MovieEngine> createEngine() = 0;
};

}  // namespace platform

#define LUMOPAD_MOVIE_ENGINE_IID "org.lumopad.MovieEngineFactory/2"
Q_DECLARE_INTERFACE(platform::MovieEngineFactory, LUMOPAD_MOVIE_ENGINE_IID)
