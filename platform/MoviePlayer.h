#pragma once

#include "platform/Control.h"
#include "platform/Movie.h"

#include <QRect>

#include <memory>

class QAbstractButton;
class QSlider;

namespace platform {

class MovieEngine;
class MoviePlayerView;

// A movie player: the movie's picture and a controller (play and pause, position, step buttons,
// speaker and volume). The media back end is loaded when the player is first given a movie. While
// the player holds no movie, or a movie without pictures, only the controller covers what lies
// beneath it; the rest of the player is transparent to the eye and to the mouse.
class MoviePlayer : public Control {
    Q_OBJECT
public:
    MoviePlayer(Window* window, const QString& name, Bounds bounds, Locks locks);
    ~MoviePlayer() override;

    // The movie to play; null empties the player. A movie that turns out not to play empties it too,
    // without a box (stderr says why). When the media module cannot be loaded, the player stays
    // empty, and the first movie asked for says so in a message box.
    MoviePtr Movie() const { return m_movie; }
    void setMovie(MoviePtr movie);
    void Play();

    // Settings of the stored layout.
    void setControllerVisible(bool on);
    void setHasStep(bool on);
    void setSpeaker(bool on);
    // On: the picture shows at the movie's own size at the top-left corner (smaller movies are not
    // enlarged); off: it is fitted into the whole picture area.
    void setAutoResize(bool on);
    void setAutoPlay(bool on) { m_autoPlay = on; }
    void setBorder(bool on);

    bool AutoResize() const { return m_autoResize; }
    bool HasStep() const { return m_hasStep; }
    bool Speaker() const { return m_speaker; }
    bool ControllerVisible() const { return m_controllerVisible; }
    bool Border() const { return m_border; }
    bool Muted() const { return m_muted; }

    // What the player shows and does now.
    bool isPlaying() const;
    qint64 Position() const;  // milliseconds
    qint64 Duration() const;
    bool videoShown() const;
    QRect videoArea() const;  // in the player's own pixels; empty when no picture shows
    QWidget* controller() const;

    // Test seam: the media module's base name (empty: the real one); the next movie loads it anew.
    static void setMediaModuleForTesting(const QString& baseName);

    // The controller's actions, as its buttons run them.
    void togglePlay();
    void stepForward();
    void stepBackward();
    void toggleMute();
    void setVolume(int percent);

private:
    friend class MoviePlayerView;
    bool ensureEngine();
    void releaseEngine();
    void engineChanged();
    void engineFailed(const QString& reason);
    void stepBy(qint64 milliseconds);
    void changeSetting(bool& setting, bool on);

    MoviePlayerView* m_view;
    std::unique_ptr<MovieEngine> m_engine;
    MoviePtr m_movie;
    bool m_controllerVisible = true;
    bool m_hasStep = false;
    bool m_speaker = true;
    bool m_autoResize = false;
    bool m_autoPlay = false;
    bool m_border = false;
    int m_volumePercent = 100;
    bool m_muted = false;
};

}  // namespace platform
